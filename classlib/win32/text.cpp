/*
 * Converts text between the program's UTF-8 and Win32's UTF-16: each function first asks the
 * system for the converted length, then converts into a string of exactly that size.
 */
#include "text.h"

#include <windows.h>

namespace {
constexpr UINT kTextCodePage = CP_UTF8;
}

std::wstring WideFromText(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // With no output buffer, the call returns only the length needed, in wide characters.
    const int length = MultiByteToWideChar(kTextCodePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kTextCodePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string TextFromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(kTextCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kTextCodePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}
