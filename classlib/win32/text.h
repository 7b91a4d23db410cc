#pragma once

#include <string>
#include <string_view>

// The program keeps all its text as UTF-8; Win32 only ever sees UTF-16,
// converted here, so the file names come out right whatever the system's own
// code page is.
std::wstring WideFromText(std::string_view text);
std::string TextFromWide(std::wstring_view wide);
