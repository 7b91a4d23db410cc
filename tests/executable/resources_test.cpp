// The documents as the built program carries them: read back from the
// executable itself and compared with the committed files.
#include "assets.h"
#include "document_catalogue.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class BuiltProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Loads the built executable only as a data and resource image, so none of its code runs
        // and its resources are read straight from the file on disk.
        module_ = LoadLibraryExW(test::HostPath(TERVALEN_EXE).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(module_);
    }
    void TearDown() override {
        // SetUp's failed assertion leaves module_ null, so the library is freed only when it was
        // loaded.
        if (module_) FreeLibrary(module_);
    }

    // Returns the exact bytes of a named resource, of the custom type "FILE" unless another is
    // given, or nothing when the name is absent; the length comes from SizeofResource, so
    // zero-byte documents and embedded zero bytes survive.
    std::optional<std::string> Resource(const std::wstring& name, const wchar_t* type = L"FILE") const {
        HRSRC found = FindResourceW(module_, name.c_str(), type);
        if (!found) return std::nullopt;
        HGLOBAL data = LoadResource(module_, found);
        return std::string(static_cast<const char*>(LockResource(data)), SizeofResource(module_, found));
    }

    HMODULE module_ = nullptr;
};

// EnumResourceNamesW callback: the LONG_PTR carries the vector to fill, and numeric ids are
// written as "#n" so they compare as text; returning TRUE keeps the enumeration going.
BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
    auto* list = reinterpret_cast<std::vector<std::wstring>*>(names);
    list->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

TEST_F(BuiltProgram, CarriesExactlyTheSevenDocumentsByName) {
    std::vector<std::wstring> names;
    EnumResourceNamesW(module_, L"FILE", AddName, reinterpret_cast<LONG_PTR>(&names));
    // Sorted as text, so DOC10 falls between DOC1 and DOC2.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"DOC1", L"DOC10", L"DOC2", L"DOC3", L"DOC4", L"DOC8", L"DOC9"}));
    for (const wchar_t* absent : {L"DOC5", L"DOC6", L"DOC7"}) EXPECT_FALSE(Resource(absent)) << TextFromWide(absent);
}

TEST_F(BuiltProgram, EachDocumentIsItsCommittedFileByteForByte) {
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        SCOPED_TRACE(entry.ResourceName);
        const auto embedded = Resource(WideFromText(entry.ResourceName));
        ASSERT_TRUE(embedded);
        const std::string committed = test::CommittedDocument(entry);
        EXPECT_EQ(embedded->size(), committed.size());
        EXPECT_TRUE(*embedded == committed);
        // Files ending in .xls must start with the compound-document signature, all others with
        // the zip header.
        const bool workbook = entry.FileName.ends_with(".xls");
        EXPECT_EQ(embedded->substr(0, 4), workbook ? std::string("\xD0\xCF\x11\xE0") : std::string("PK\x03\x04"));
    }
}

TEST_F(BuiltProgram, CarriesTheCoverAndTheIcon) {
    EXPECT_EQ(Resource(L"COVER", L"JPEG"), test::CommittedAsset("cover/cover.jpg"));
    EXPECT_TRUE(FindResourceW(module_, L"MAINICON", MAKEINTRESOURCEW(14)));  // RT_GROUP_ICON
}

}  // namespace
