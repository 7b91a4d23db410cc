/*
 * Checks ApplicationTitle on module paths: the folder is dropped, the name is cut at its first
 * dot, and each letter after the first is lowered, Cyrillic included, while the first keeps its
 * case.
 */
#include "application_title.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* moduleFileName;
    const char* title;
};

class ApplicationTitleRule : public ::testing::TestWithParam<Case> {};

TEST_P(ApplicationTitleRule, DropsFolderCutsAtFirstDotAndLowersAllButTheFirst) {
    EXPECT_EQ(ApplicationTitle(GetParam().moduleFileName), GetParam().title);
}

// For example "MY.APP.EXE" is cut to "MY" and then lowered to "My", "c:\tervalen.exe" keeps its
// small first letter, and a name without a dot is kept whole.
INSTANTIATE_TEST_SUITE_P(
    Names, ApplicationTitleRule,
    ::testing::Values(Case{"C:\\Program Files\\Tervalen\\Tervalen.exe", "Tervalen"},
                      Case{"C:\\TERVALEN\\TERVALEN.EXE", "Tervalen"},
                      Case{"c:\\tervalen.exe", "tervalen"},
                      Case{"D:\\apps\\my.app.exe", "my"},
                      Case{"D:\\apps\\MY.APP.EXE", "My"},
                      Case{"C:\\Книга\\ТЕРВАЛЕН.EXE", "Тервален"},
                      Case{"C:\\ЁЛКА.exe", "Ёлка"},
                      Case{"C:\\ҐЇЎЈЅ.exe", "Ґїўјѕ"},
                      Case{"C:\\Папка\\ПРОГРАММА№1.exe", "Программа№1"},
                      Case{"C:\\NoExtension", "Noextension"},
                      Case{"relative.exe", "relative"}));

}  // namespace
