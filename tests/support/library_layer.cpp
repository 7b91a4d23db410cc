/*
 * Replaces this program's imported LoadLibraryExW, and LoadLibraryW when it is imported, with
 * layer functions. These record every call into a shared list and can fail chosen calls before
 * they reach the system. All state lives in file-scope variables that the constructor sets and the
 * destructor undoes, so the inPlace flag allows only one layer at a time.
 */
#include "library_layer.h"

#include "import_table.h"

#include <stdexcept>
#include <utility>

namespace test {

namespace {

// The flags that Windows 7 without the update does not know.
constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                               LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                               LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

using LoadExFunction = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
using LoadFunction = HMODULE(WINAPI*)(LPCWSTR);

// Set while a layer exists. A second constructor throws while it is set.
bool inPlace = false;
bool refuse = false;
std::wstring missing;
// Every load in call order. It is cleared when a layer starts and copied out by Loads.
std::vector<LibraryLoad> loads;
// The original table entries. They are called for loads the layer lets through and are put back by
// the destructor.
LoadExFunction realLoadEx = nullptr;
LoadFunction realLoad = nullptr;

// Whether `name`, alone or at the end of a path, is the missing library's.
bool IsMissing(const std::wstring& name) {
    // An empty missing name never matches, so by default no library is missing.
    if (missing.empty() || name.size() < missing.size()) return false;
    const std::size_t start = name.size() - missing.size();
    // For example, missing a.dll matches a.dll, C:\x\A.DLL and x/a.dll. It does not match xa.dll,
    // whose match does not follow a separator.
    return _wcsicmp(name.c_str() + start, missing.c_str()) == 0 &&
           (start == 0 || name[start - 1] == L'\\' || name[start - 1] == L'/');
}

HMODULE WINAPI LayerLoadEx(LPCWSTR name, HANDLE file, DWORD flags) {
    LibraryLoad load{name ? name : L"", flags};
    HMODULE module = nullptr;
    // Refusing search flags comes first: a missing library asked for with such flags records
    // ERROR_INVALID_PARAMETER, not ERROR_MOD_NOT_FOUND.
    if (refuse && (flags & kSearchFlags)) {
        load.refused = true;
        SetLastError(ERROR_INVALID_PARAMETER);
    } else if (IsMissing(load.name)) {
        load.refused = true;
        SetLastError(ERROR_MOD_NOT_FOUND);
    } else {
        module = realLoadEx(name, file, flags);
    }
    // The error is saved before the load is recorded and set again afterwards, so the caller sees
    // the load's own error.
    const DWORD error = GetLastError();
    load.loaded = module != nullptr;
    loads.push_back(load);
    SetLastError(error);
    return module;
}

HMODULE WINAPI LayerLoad(LPCWSTR name) {
    const bool refused = IsMissing(name ? name : L"");
    HMODULE module = nullptr;
    if (refused) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    } else {
        module = realLoad(name);
    }
    const DWORD error = GetLastError();
    // LoadLibraryW records carry flags 0.
    loads.push_back({name ? name : L"", 0, refused, module != nullptr});
    SetLastError(error);
    return module;
}

}  // namespace

LibraryLayer::LibraryLayer(bool refuseSearchFlags, std::wstring missingLibrary) {
    if (inPlace) throw std::logic_error("one library layer at a time");
    inPlace = true;
    refuse = refuseSearchFlags;
    missing = std::move(missingLibrary);
    loads.clear();
    realLoadEx = reinterpret_cast<LoadExFunction>(
        SwapImport("kernel32.dll", "LoadLibraryExW", reinterpret_cast<void*>(&LayerLoadEx)));
    // Without LoadLibraryExW there is nothing to layer. inPlace is reset so that a later layer can
    // still be made.
    if (!realLoadEx) {
        inPlace = false;
        throw std::logic_error("this program does not import LoadLibraryExW");
    }
    // Where the program also imports the plain load, it is seen too.
    realLoad =
        reinterpret_cast<LoadFunction>(SwapImport("kernel32.dll", "LoadLibraryW", reinterpret_cast<void*>(&LayerLoad)));
}

LibraryLayer::~LibraryLayer() {
    // Each entry is put back only if it was swapped.
    if (realLoadEx) SwapImport("kernel32.dll", "LoadLibraryExW", reinterpret_cast<void*>(realLoadEx));
    if (realLoad) SwapImport("kernel32.dll", "LoadLibraryW", reinterpret_cast<void*>(realLoad));
    missing.clear();
    inPlace = false;
}

std::vector<LibraryLoad> LibraryLayer::Loads() const { return loads; }

}  // namespace test
