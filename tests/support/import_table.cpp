/*
 * Walks the PE headers of the module that GetModuleHandleW(nullptr) gives, which is this
 * executable, to find the import address table slot bound to a named function of a named library.
 * It then overwrites that slot, so that later calls this module makes through it go to the
 * replacement.
 */
#include "import_table.h"

#include <windows.h>

#include <cstring>

namespace test {

namespace {

void** ImportOf(const char* library, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor array ends at an entry whose Name is 0.
    for (auto* imported = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); imported->Name;
         ++imported) {
        // Library names compare without case, so KERNEL32.dll matches kernel32.dll. Function names
        // compare exactly.
        if (_stricmp(reinterpret_cast<const char*>(base + imported->Name), library) != 0) continue;
        auto* named = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->OriginalFirstThunk);
        auto* bound = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        // OriginalFirstThunk keeps the names and FirstThunk holds the bound addresses. Both are
        // walked in step, so the same position gives a name and its slot.
        for (; named->u1.AddressOfData; ++named, ++bound) {
            // Imports by ordinal have no name to match and are passed over.
            if (IMAGE_SNAP_BY_ORDINAL(named->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + named->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&bound->u1.Function);
            }
        }
    }
    return nullptr;
}

}  // namespace

void* SwapImport(const char* library, const char* function, void* replacement) {
    void** entry = ImportOf(library, function);
    if (!entry) return nullptr;
    DWORD protection = 0;
    // The table may sit on a read-only page, so the old protection is put back after the write.
    VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
    void* previous = *entry;
    *entry = replacement;
    VirtualProtect(entry, sizeof *entry, protection, &protection);
    // Returning the previous address lets the caller still reach the real function and later swap
    // it back.
    return previous;
}

}  // namespace test
