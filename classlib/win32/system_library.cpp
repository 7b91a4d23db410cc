#include "system_library.h"

#include <windows.h>

TSystemLibrary::TSystemLibrary(const wchar_t* name) noexcept
    : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

TSystemLibrary::~TSystemLibrary() {
    if (module_) FreeLibrary(static_cast<HMODULE>(module_));
}

void* TSystemLibrary::Function(const char* name) const noexcept {
    return module_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name)) : nullptr;
}
