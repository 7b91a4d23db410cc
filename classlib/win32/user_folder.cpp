#include "file_system.h"

#include "system_library.h"
#include "text.h"

#include <windows.h>
#include <objbase.h>

#include <memory>

namespace {

// FOLDERID_Documents: the user's Documents, wherever the user keeps them.
constexpr GUID kDocuments{0xFDD39AD0, 0x238F, 0x46AF, {0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7}};

struct TaskMemoryFree {
    void operator()(wchar_t* text) const noexcept { CoTaskMemFree(text); }
};

}  // namespace

std::string UserFolderPath(std::string_view name) { return "c:\\" + std::string(name); }

std::optional<std::string> PrivateUserFolderPath(std::string_view name) {
    // Loaded at the first need, not at start, as for ShellOpen: a reader who
    // owns c:\Tervalen never needs it.
    using KnownFolderFunction = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, wchar_t**);
    auto* knownFolder =
        reinterpret_cast<KnownFolderFunction>(SystemLibrary(L"shell32.dll").Function("SHGetKnownFolderPath"));
    if (!knownFolder) return std::nullopt;
    wchar_t* found = nullptr;
    const HRESULT result = knownFolder(kDocuments, 0, nullptr, &found);
    const std::unique_ptr<wchar_t, TaskMemoryFree> documents(found);
    if (FAILED(result) || !documents) return std::nullopt;
    return TextFromWide(documents.get()) + PathSeparator + std::string(name);
}
