#include "process.h"

#include <windows.h>

unsigned long CurrentProcessId() noexcept { return GetCurrentProcessId(); }

bool ProcessIsRunning(unsigned long processId) noexcept {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    // An ended process lives on as an object while anyone holds a handle to it.
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}
