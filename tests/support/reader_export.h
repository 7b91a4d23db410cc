#pragma once
// One document exported as a reader does it, through a program started from
// wherever it was delivered (the disc, an installed copy).
#include "document_entry.h"

#include <string>

namespace test {

// Starts `program`, clicks the button of the catalogue row `entry` in its
// window, and checks that the row's committed document was written to its
// export path, byte for byte, and handed to the shell; then closes the window
// and checks that the program ended well. Its fatal failures end the calling
// test when it is called inside ASSERT_NO_FATAL_FAILURE.
void ExportThroughButton(const std::wstring& program, const TDocumentEntry& entry);

}  // namespace test
