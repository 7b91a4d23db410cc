#pragma once

#include "document_entry.h"
#include "window_ref.h"

#include <string>

// Where a document is written: the export folder, the path separator, its
// file name.
std::string ExportPath(const TDocumentEntry& entry);

// Writes the document embedded under type "FILE" and the entry's resource
// name, byte for byte, to its export path, then asks the shell to open it on
// behalf of `owner`. Throws EResNotFound when the document is not embedded,
// EFCreateError or EWriteError when it cannot be written. Where the shell
// tells the reader nothing when it can start nothing for the document (a
// Linux desktop), the error report says so, and where the document is, when
// that is known.
void OpenEmbeddedDocument(const TDocumentEntry& entry, WindowRef owner);
