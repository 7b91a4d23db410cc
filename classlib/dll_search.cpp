#include "dll_search.h"

#include <windows.h>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

bool AskForSystemFolderOnly() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return false;
    // GetProcAddress returns a generic function pointer; the cast through
    // void* names the real signature.
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    return setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

DllSearch RestrictDllSearch() { return RestrictDllSearch(AskForSystemFolderOnly); }

DllSearch RestrictDllSearch(const std::function<bool()>& systemFolderOnly) {
    if (systemFolderOnly()) return DllSearch::SystemFolderOnly;
    // What Windows 7 without the update offers: an empty DLL directory takes
    // the current directory out of the search order.
    SetDllDirectoryW(L"");
    return DllSearch::WithoutCurrentDirectory;
}
