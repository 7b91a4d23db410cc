#include "folder_lock.h"

#include "file_system.h"
#include "text.h"

#include <windows.h>

#include <new>

struct TFolderLock::THeld {
    explicit THeld(HANDLE mutex) noexcept : mutex(mutex) {}
    ~THeld() {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;

    HANDLE mutex;
};

TFolderLock::TFolderLock(const TFolder& folder, int milliseconds) noexcept {
    try {
        // A mutex of the session named after the folder: a name holds no
        // backslash, and a path's case does not count. The namespace's own
        // name stays as it is (Wine finds no "local\").
        std::wstring path = WideFromText(folder.Path());
        for (wchar_t& c : path) {
            if (c == L'\\') c = L'/';
        }
        CharLowerW(path.data());
        HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\Tervalen.Folder." + path).c_str());
        if (!mutex) return;
        // Abandoned: a copy that held it ended without letting go.
        const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(milliseconds));
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            held_.reset(new (std::nothrow) THeld(mutex));
            if (held_) return;
            // Out of memory for it: on without the lock.
            ReleaseMutex(mutex);
        }
        CloseHandle(mutex);
    } catch (...) {
        // Out of memory for the name: on without the lock.
    }
}

TFolderLock::~TFolderLock() = default;
