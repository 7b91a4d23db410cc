#pragma once

// The committed files the programs carry, as the tests compare them with
// what a program embeds or writes.
#include "document_entry.h"

#include <string>

namespace test {

// The bytes of a file in the source tree's assets folder, by its path there
// ("cover/cover.jpg"); "missing" when it cannot be read.
std::string CommittedAsset(const std::string& relative);

// The committed document that a catalogue row's resource is built from: in
// assets/documents, named as the resource in lower case, with the extension
// of the row's file name.
std::string CommittedDocument(const TDocumentEntry& entry);

}  // namespace test
