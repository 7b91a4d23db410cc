#include "system_library.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The full path of `name` in the system folder; empty when the system will
// not say where that is.
std::wstring InSystemFolder(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"";
    return std::wstring(folder, length) + L"\\" + name;
}

HMODULE LoadFromSystemFolder(const wchar_t* name) noexcept {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Windows 7 without its DLL-search update (KB2533623) refuses the flag
    // as an invalid parameter. There the library is named by its full path
    // (the plain search would look beside the executable first), and the
    // altered search takes what it needs in turn from its own folder.
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    try {
        const std::wstring path = InSystemFolder(name);
        return path.empty() ? nullptr : LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

TSystemLibrary::TSystemLibrary(const wchar_t* name) noexcept : module_(LoadFromSystemFolder(name)) {}

TSystemLibrary::~TSystemLibrary() {
    if (module_) FreeLibrary(module_);
}

void* TSystemLibrary::Function(const char* name) const noexcept {
    return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
}

const TSystemLibrary& SystemLibrary(const wchar_t* name) {
    static std::mutex guard;
    static std::map<std::wstring, std::unique_ptr<TSystemLibrary>> loaded;
    const std::lock_guard lock(guard);
    std::unique_ptr<TSystemLibrary>& library = loaded[name];
    if (!library) library = std::make_unique<TSystemLibrary>(name);
    return *library;
}
