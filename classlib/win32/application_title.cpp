#include "application_title.h"

namespace {

// Lower case of the letters a Windows file name in code page 1251 can hold,
// by table rather than by the system's locale, so the title does not depend
// on the machine.
char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= U'\u0410' && c <= U'\u042F') return c + 0x20;  // А-Я
    if (c >= U'\u0400' && c <= U'\u040F') return c + 0x50;  // Ё, Ђ, Ѓ, Є, Ѕ, І, Ї, Ј, Љ, Њ, Ћ, Ќ, Ў, Џ
    if (c == U'\u0490') return U'\u0491';                     // Ґ
    return c;
}

// One UTF-8 sequence from the front of `text`, which it leaves behind; a byte
// that begins no valid sequence stands for itself.
char32_t TakeCharacter(std::string_view& text, std::string_view& taken) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > text.size()) {
        taken = text.substr(0, 1);
        text.remove_prefix(1);
        return lead;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    taken = text.substr(0, length);
    text.remove_prefix(length);
    return c;
}

// Every lower-case letter above is ASCII or a two-byte sequence.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::string ApplicationTitle(std::string_view moduleFileName) {
    const std::size_t slash = moduleFileName.find_last_of('\\');
    std::string_view name = slash == std::string_view::npos ? moduleFileName : moduleFileName.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title;
    for (bool first = true; !name.empty(); first = false) {
        std::string_view taken;
        const char32_t c = TakeCharacter(name, taken);
        const char32_t lower = first ? c : Lower(c);
        if (lower == c) {
            title += taken;
        } else {
            AppendUtf8(title, lower);
        }
    }
    return title;
}
