// Where the program looks for DLLs: the system folder only where Windows
// offers that, and otherwise without the current directory.
#include "dll_search.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::wstring DllDirectory() {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetDllDirectoryW(MAX_PATH, buffer);
    return std::wstring(buffer, length);
}

struct Case {
    const char* name;
    bool systemFolderOnlyWorks;
    DllSearch expected;
    const wchar_t* dllDirectoryAfter;
};

class DllSearchChoice : public ::testing::TestWithParam<Case> {
protected:
    // A directory of our own is set first, so that emptying it is seen.
    void SetUp() override { ASSERT_TRUE(SetDllDirectoryW(L"C:\\windows")); }
    void TearDown() override { SetDllDirectoryW(nullptr); }
};

TEST_P(DllSearchChoice, TakesTheSystemFolderOnlyOrFallsBack) {
    int asked = 0;
    const DllSearch taken = RestrictDllSearch([&] {
        ++asked;
        return GetParam().systemFolderOnlyWorks;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(taken, GetParam().expected);
    EXPECT_EQ(DllDirectory(), GetParam().dllDirectoryAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, DllSearchChoice,
    ::testing::Values(Case{"WithSetDefaultDllDirectories", true, DllSearch::SystemFolderOnly, L"C:\\windows"},
                      Case{"Windows7WithoutTheUpdate", false, DllSearch::WithoutCurrentDirectory, L""}),
    [](const auto& info) { return std::string(info.param.name); });

// Wine, like Windows 8 and later, has SetDefaultDllDirectories: the lookup at
// run time finds it.
TEST(DllSearch, FindsSetDefaultDllDirectoriesWhereTheSystemHasIt) {
    ASSERT_TRUE(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"));
    EXPECT_EQ(RestrictDllSearch(), DllSearch::SystemFolderOnly);
}

}  // namespace
