#include "spoken_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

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
        const auto trail = static_cast<unsigned char>(utf8[++i]);
        if ((trail & 0xC0u) != 0x80u) return false;
        const unsigned code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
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

// The check itself, on small strings.
TEST(SpokenNames, TheCheckTakesRussianWordsAndSpacesOnly) {
    struct Case {
        const char* what;
        std::string_view text;
        bool taken;
    };
    const Case cases[] = {
        {"a word", "Смета", true},
        {"words and spaces", "Сметная стоимость строительства", true},
        {"the whole alphabet", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", true},
        {"capital and small yo", "Ёлка ёмкость", true},
        {"a Latin letter", "Смета A", false},
        {"a Latin letter that looks Russian", "C" "мета", false},
        {"a digit", "Раздел 3", false},
        {"a hyphen", "пуско-наладочные", false},
        {"an abbreviation's dot", "тыс. руб", false},
        {"a Cyrillic letter of another alphabet", "Їжак", false},
        {"nothing", "", false},
        {"a lead byte cut off at the end", "Смет\xD0", false},
        {"a lead byte cut off before a space", "Смет\xD0 а", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RussianWordsOnly(c.text), c.taken) << c.what;
    }
}

}  // namespace
