#pragma once

// A layer put under this test program's own calls of the Windows file
// functions the export makes (through the program's import table), to see
// what the export asks of one folder and the files in it, and to make those
// calls fail as a network file system or a failing disk does. One layer at a
// time.
#include <functional>
#include <string>
#include <vector>

namespace test {

class FileLayer {
public:
    // Watches `folder` (a path as the program names it) and the files
    // directly in it.
    explicit FileLayer(const std::wstring& folder);
    ~FileLayer();
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    // Every call on the folder (named ".") or a file in it, in order (UTF-8
    // names; SECURITY is the security asked for, as SDDL text of its ACL,
    // "D:P(...)" when protected, or "inherited" when none is given):
    // "mkdir NAME SECURITY", "create NAME SECURITY" (CreateFileW that may make
    // the file), "open NAME" (CreateFileW of an existing one), "permit NAME
    // SECURITY" (SetKernelObjectSecurity: on the object alone), "permit-tree
    // NAME SECURITY" (SetSecurityInfo through a handle, SetNamedSecurityInfoW,
    // which also pass inheritable entries on to what is in a folder),
    // "delete NAME", "flush NAME", "close NAME", "move FROM TO ok|ERROR",
    // "shell NAME" (the shell asked to open it; a file elsewhere by its whole
    // path).
    std::vector<std::string> Calls() const;

    // Failures to make, of the export's temporary files (~tv*.tmp) and kept
    // copies, with ERROR_NETNAME_DELETED (a network share gone for a moment).
    bool failFlush = false;      // FlushFileBuffers of a temporary file
    bool failClose = false;      // CloseHandle of one (the handle is closed all the same)
    bool failMoveIn = false;     // every rename of one
    int failRenamesBack = 0;     // that many renames of a kept copy ("(копия от")

    // The folder, opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), shows as a
    // reparse point (a junction) made by the user of this SID ("S-1-5-7");
    // opened through, it is the plain folder it is. Empty: no reparse point.
    std::wstring folderIsLinkOf;
    // That reparse point's own ACL lets everyone change it, as one made in
    // C:\ inherits from there.
    bool linkOpenToEveryone = false;

    // What another program does right before the export's first rename of a
    // file in the folder (full paths): it changes the folder between the
    // export's look and its step. Its own calls pass the layer untouched.
    std::function<void(const std::wstring& from, const std::wstring& to)> beforeFirstRename;
};

}  // namespace test
