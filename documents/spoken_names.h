#pragma once

#include "document_catalogue.h"

#include <array>
#include <stdexcept>
#include <string_view>

// What a screen reader says for each document's button: its caption in words
// a Russian listener understands at once. The captions are the book's and
// stay as printed; a Russian synthesizer reads the Latin "l" ending
// "Глоссарийl" and the Roman "V" of "Раздел V" as English letters, and
// spells "стр-ве" and "стр-во" (a screen reader says the hyphen) letter by
// letter. Each name starts as its caption does, so that a reader who sees
// the screen can still say it to a voice-control program.
struct TSpokenName {
    std::string_view ControlName;
    std::string_view Name;
};

inline constexpr std::array<TSpokenName, DocumentCatalogue.size()> SpokenNames{{
    {"Button1", "Анализ динамики затрат в строительстве"},
    {"Button5", "Глоссарий"},
    {"Button6", "Себестоимость в строительстве"},
    {"Button71", "СТРУКТУРНЫЙ Анализ себестоимости в строительстве"},
    {"Button38", "Таблица по Аренде"},
    {"Button2", "Отраслевое соглашение"},
    // A Roman section number is read as an ordinal.
    {"Button3", "Раздел пятый Отраслевого соглашения"},
}};

// The spoken name of the button named `controlName`; a name without one does
// not compile where it is used in a constant expression.
constexpr std::string_view SpokenName(std::string_view controlName) {
    for (const TSpokenName& spoken : SpokenNames) {
        if (spoken.ControlName == controlName) return spoken.Name;
    }
    throw std::out_of_range("no spoken name for this control");
}

// Every document's button has one, starting with its caption's first Russian
// letters (up to the first space or Latin letter: ASCII in UTF-8).
static_assert([] {
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        std::size_t letters = 0;
        while (letters < entry.Caption.size() && static_cast<unsigned char>(entry.Caption[letters]) >= 0x80) ++letters;
        if (letters == 0 || !SpokenName(entry.ControlName).starts_with(entry.Caption.substr(0, letters))) return false;
    }
    return true;
}());
