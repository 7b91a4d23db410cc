#include "document_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The program's text is UTF-8; the book's facts are about code page 1251
// bytes. Only ASCII and the Russian alphabet occur in the catalogue; anything
// else becomes "?" so that the checks below fail.
std::string Cp1251(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            continue;
        }
        const unsigned next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[++i]) & 0x3Fu : 0u;
        const unsigned code = ((lead & 0x1Fu) << 6) | next;
        if (code >= 0x410 && code <= 0x44F) {
            bytes += static_cast<char>(code - 0x410 + 0xC0);  // А-я
        } else if (code == 0x401 || code == 0x451) {
            bytes += static_cast<char>(code == 0x401 ? 0xA8 : 0xB8);  // Ё, ё
        } else {
            bytes += '?';
        }
    }
    return bytes;
}

TEST(DocumentCatalogue, FileNamesAreTheCaptionsWithTheExtensionOfTheirFormat) {
    std::set<std::string_view> fileNames;
    std::set<std::string_view> resourceNames;
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        SCOPED_TRACE(std::string(entry.ControlName));
        const std::string_view extension = entry.FileName.substr(entry.Caption.size());
        EXPECT_TRUE(entry.FileName.starts_with(entry.Caption));
        // The agreement and its section are word-processing documents, the rest workbooks.
        const bool text = entry.ResourceName == "DOC9" || entry.ResourceName == "DOC10";
        EXPECT_EQ(extension, text ? ".docx" : ".xls");
        EXPECT_EQ(entry.FileName.find_first_of("\\/:*?\"<>|"), std::string_view::npos);
        fileNames.insert(entry.FileName);
        resourceNames.insert(entry.ResourceName);
    }
    EXPECT_EQ(fileNames.size(), 7u);
    EXPECT_EQ(resourceNames.size(), 7u);
}

// The texts are the code page 1251 bytes printed in the book.
TEST(DocumentCatalogue, TextsAreTheBookCodePage1251Bytes) {
    const std::string glossary = Cp1251(CatalogueRow("Button5").FileName);
    EXPECT_EQ(glossary.size(), 14u);
    EXPECT_EQ(static_cast<unsigned char>(glossary[0]), 0xC3);  // Г
    EXPECT_EQ(glossary[9], 'l');                               // a Latin l ends the stem
    const std::string structure = Cp1251(CatalogueRow("Button71").FileName);
    EXPECT_EQ(structure.size(), 45u);
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        EXPECT_EQ(Cp1251(entry.FileName).find('?'), std::string::npos) << entry.ControlName;
        EXPECT_LE(Cp1251(entry.FileName).size(), structure.size());
    }
    // "Раздел V": a Latin capital V after six Cyrillic letters and a space.
    EXPECT_EQ(Cp1251(CatalogueRow("Button3").Caption).substr(6, 3), "\x20\x56\x20");
    // "стр-ве": Cyrillic letters around a hyphen-minus.
    EXPECT_TRUE(Cp1251(CatalogueRow("Button1").Caption).ends_with("\xF1\xF2\xF0\x2D\xE2\xE5"));
}

// Inside the program the same texts are UTF-8, converted only where they
// meet the system.
TEST(DocumentCatalogue, TextsAreUtf8InsideTheProgram) {
    EXPECT_EQ(CatalogueRow("Button5").FileName,
              "\xD0\x93\xD0\xBB\xD0\xBE\xD1\x81\xD1\x81\xD0\xB0\xD1\x80\xD0\xB8\xD0\xB9l.xls");
    EXPECT_EQ(Cp1251("\xD0\x81\xD1\x91"), "\xA8\xB8");  // Ё, ё
}

}  // namespace
