#include "folder_lock.h"

#include "text.h"

#include <windows.h>

TFolderLock::TFolderLock(const std::string& folder, int milliseconds) noexcept {
    try {
        // A mutex of the session named after the folder: a name holds no
        // backslash, and a path's case does not count. The namespace's own
        // name stays as it is (Wine finds no "local\").
        std::wstring path = WideFromText(folder);
        for (wchar_t& c : path) {
            if (c == L'\\') c = L'/';
        }
        CharLowerW(path.data());
        HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\Tervalen.Folder." + path).c_str());
        if (!mutex) return;
        // Abandoned: a copy that held it ended without letting go.
        const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(milliseconds));
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            handle_ = mutex;
        } else {
            CloseHandle(mutex);
        }
    } catch (...) {
        // Out of memory for the name: on without the lock.
    }
}

TFolderLock::~TFolderLock() {
    if (!handle_) return;
    ReleaseMutex(handle_);
    CloseHandle(handle_);
}
