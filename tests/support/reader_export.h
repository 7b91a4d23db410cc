#pragma once
// One document exported as a reader does it, through a program started from
// wherever it was delivered (the disc, an installed copy).
#include <optional>
#include <string>

namespace test {

// Starts `program`, clicks the button captioned `caption` in its window, and
// checks that the document was written to `written` with the bytes `expected`
// and handed to the shell; then closes the window and checks that the
// program ended well. Its fatal failures end the calling test when it is
// called inside ASSERT_NO_FATAL_FAILURE.
void ExportThroughButton(const std::wstring& program, const std::wstring& caption, const std::wstring& written,
                         const std::optional<std::string>& expected);

}  // namespace test
