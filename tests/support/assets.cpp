/*
 * Reads committed files from the source tree's assets folder, and finds the committed document for
 * a catalogue row by its lower-cased resource name.
 */
#include "assets.h"

#include "host.h"

#include <cctype>

namespace test {

std::string CommittedAsset(const std::string& relative) {
    return ReadBytes(std::string(TERVALEN_ASSETS_DIR) + "/" + relative).value_or("missing");
}

std::string CommittedDocument(const TDocumentEntry& entry) {
    std::string name(entry.ResourceName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view file = entry.FileName;
    // The extension runs from the file name's last dot, so a resource "DOC1" with a file name
    // "x.xls" maps to "documents/doc1.xls".
    return CommittedAsset("documents/" + name + std::string(file.substr(file.rfind('.'))));
}

}  // namespace test
