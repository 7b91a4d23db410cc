#include "shell.h"

#include "parked_exception.h"
#include "system_library.h"
#include "text.h"
#include "win32_window.h"

#include <windows.h>

#include <exception>

// The Windows shell tells the reader itself when no application can open the
// file (or offers to choose one): there is nothing to report, unless the
// shell itself could not be had.
void ShellOpen(WindowRef owner, const std::string& path, TNothingOpened nothingOpened) noexcept {
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*,
                                                    const wchar_t*, int);
    try {
        // Loaded at the first request, not at start: the shell library and
        // those it brings in take about a megabyte that a run without a click
        // never needs.
        auto* execute = reinterpret_cast<ShellExecuteFunction>(SystemLibrary(L"shell32.dll").Function("ShellExecuteW"));
        if (execute) {
            execute(HwndOf(owner.handle), nullptr, WideFromText(path).c_str(), nullptr, nullptr, SW_RESTORE);
            return;
        }
        if (nothingOpened) nothingOpened();
    } catch (...) {
        ParkException(std::current_exception());
    }
}
