#pragma once

// A layer put under this test program's own calls of the Windows file
// functions the export makes (through the program's import table), to see
// what the export asks of the files in one folder and to make those calls
// fail as a network file system or a failing disk does. One layer at a time.
#include <functional>
#include <string>
#include <vector>

namespace test {

class FileLayer {
public:
    // Watches the files directly in `folder` (a path as the program names it).
    explicit FileLayer(const std::wstring& folder);
    ~FileLayer();
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    // Every call on a file in the folder, in order (UTF-8 names):
    // "flush NAME", "close NAME", "move FROM TO ok|ERROR".
    std::vector<std::string> Calls() const;

    // Failures to make, of the export's temporary files (~tv*.tmp) and kept
    // copies, with ERROR_NETNAME_DELETED (a network share gone for a moment).
    bool failFlush = false;      // FlushFileBuffers of a temporary file
    bool failClose = false;      // CloseHandle of one (the handle is closed all the same)
    bool failMoveIn = false;     // every rename of one
    int failRenamesBack = 0;     // that many renames of a kept copy ("(копия от")

    // What another program does right before the export's first rename of a
    // file in the folder (full paths): it changes the folder between the
    // export's look and its step. Its own calls pass the layer untouched.
    std::function<void(const std::wstring& from, const std::wstring& to)> beforeFirstRename;
};

}  // namespace test
