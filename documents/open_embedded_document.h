#pragma once

#include "document_entry.h"
#include "window_ref.h"

#include <string>

// Where a document is written while the fixed export folder can be used:
// that folder, the path separator, its file name.
std::string ExportPath(const TDocumentEntry& entry);

// Writes the document embedded under type "FILE" and the entry's resource
// name, byte for byte, into the first export folder that can be used, takes
// new files and where no other user's file has its name (see
// WriteFileReplacing), then asks the shell to open it
// on behalf of `owner`. Throws EResNotFound when the document is not
// embedded, EFCreateError or EWriteError when it cannot be written (naming
// ExportPath when no folder can take it). Where the shell tells the reader
// nothing when it can start nothing for the document (a Linux desktop, a
// Windows whose shell cannot be loaded), the error report says so, and where
// the document is.
void OpenEmbeddedDocument(const TDocumentEntry& entry, WindowRef owner);
