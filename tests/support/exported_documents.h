#pragma once

// Where the program under test writes its documents, as Windows (the test
// prefix) names it, and tests that start and end with nothing there.
#include "document_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

inline const std::wstring kExportFolder = L"c:\\Tervalen";
// Where the program writes instead when c:\Tervalen is another user's: the
// user's Documents\Tervalen.
std::wstring OwnExportFolder();

// Where the program writes a catalogue row's document.
std::wstring ExportPathOf(const TDocumentEntry& entry);
// How the name of a reader's kept copy of that document begins.
std::wstring KeptCopyStartOf(const TDocumentEntry& entry);

// A test that finds neither export folder nor a logged open request, and
// leaves no export folder behind.
class EmptyExportFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace test
