#include "system_library.h"

TSystemLibrary::TSystemLibrary(const wchar_t* name) noexcept
    : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

TSystemLibrary::~TSystemLibrary() {
    if (module_) FreeLibrary(module_);
}

void* TSystemLibrary::Function(const char* name) const noexcept {
    return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
}
