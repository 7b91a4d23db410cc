#include "spoken_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A screen reader's Russian voice reads a Latin letter as an English one and
// says a hyphen or spells an abbreviation; digits are read as numbers, not
// as the ordinal a section number is. What is left for it is the Russian
// alphabet and spaces.
bool RussianWordsOnly(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead == ' ') continue;
        if ((lead != 0xD0 && lead != 0xD1) || i + 1 == utf8.size()) return false;
        const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (!(code >= 0x410 && code <= 0x44F) && code != 0x401 && code != 0x451) return false;
    }
    return !utf8.empty();
}

TEST(SpokenNames, EachButtonIsNamedInRussianWordsOnly) {
    std::set<std::string_view> names;
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        const std::string_view name = SpokenName(entry.ControlName);
        EXPECT_TRUE(RussianWordsOnly(name)) << entry.ControlName << ": " << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), DocumentCatalogue.size()) << "no two buttons sound alike";
}

// The check itself, on the captions as printed: it fails each of the five
// with a Latin letter or an abbreviation, and only those.
TEST(SpokenNames, TheCaptionsThatAreMisreadAreTold) {
    std::set<std::string_view> misread;
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        if (!RussianWordsOnly(entry.Caption)) misread.insert(entry.ControlName);
    }
    EXPECT_EQ(misread, (std::set<std::string_view>{"Button1", "Button5", "Button6", "Button71", "Button3"}));
}

}  // namespace
