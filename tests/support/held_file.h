#pragma once

// A file that another program (file_holder.exe, beside the test executable)
// holds open with no sharing: as an office application holds a document it
// shows, or a virus scanner for a moment. One at a time.
#include "program.h"

#include <windows.h>

#include <string>

namespace test {

class HeldFile {
public:
    // Held until Release, or, given `milliseconds`, until that long after
    // the export's temporary file has appeared beside it.
    explicit HeldFile(const std::wstring& path, int milliseconds = -1);
    // Lets go and waits for the holder to end.
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Whether the holder has the file open, waiting up to 20 s for it.
    bool Held() const;
    void Release();
    // Waits for the holder to end; its exit code, 0 once it held and let go.
    DWORD WaitForExit();
    DWORD ProcessId() const { return holder_.Id(); }

private:
    HANDLE holding_;
    HANDLE release_;
    Program holder_;
};

}  // namespace test
