#include "library_layer.h"

#include "import_table.h"

#include <stdexcept>

namespace test {

namespace {

// The flags that Windows 7 without the update does not know.
constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                               LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                               LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

using LoadExFunction = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
using LoadFunction = HMODULE(WINAPI*)(LPCWSTR);

bool inPlace = false;
bool refuse = false;
std::vector<LibraryLoad> loads;
LoadExFunction realLoadEx = nullptr;
LoadFunction realLoad = nullptr;

HMODULE WINAPI LayerLoadEx(LPCWSTR name, HANDLE file, DWORD flags) {
    LibraryLoad load{name ? name : L"", flags};
    HMODULE module = nullptr;
    if (refuse && (flags & kSearchFlags)) {
        load.refused = true;
        SetLastError(ERROR_INVALID_PARAMETER);
    } else {
        module = realLoadEx(name, file, flags);
    }
    const DWORD error = GetLastError();
    load.loaded = module != nullptr;
    loads.push_back(load);
    SetLastError(error);
    return module;
}

HMODULE WINAPI LayerLoad(LPCWSTR name) {
    HMODULE module = realLoad(name);
    const DWORD error = GetLastError();
    loads.push_back({name ? name : L"", 0, false, module != nullptr});
    SetLastError(error);
    return module;
}

}  // namespace

LibraryLayer::LibraryLayer(bool refuseSearchFlags) {
    if (inPlace) throw std::logic_error("one library layer at a time");
    inPlace = true;
    refuse = refuseSearchFlags;
    loads.clear();
    realLoadEx = reinterpret_cast<LoadExFunction>(
        SwapImport("kernel32.dll", "LoadLibraryExW", reinterpret_cast<void*>(&LayerLoadEx)));
    if (!realLoadEx) {
        inPlace = false;
        throw std::logic_error("this program does not import LoadLibraryExW");
    }
    // Where the program also imports the plain load, it is seen too.
    realLoad =
        reinterpret_cast<LoadFunction>(SwapImport("kernel32.dll", "LoadLibraryW", reinterpret_cast<void*>(&LayerLoad)));
}

LibraryLayer::~LibraryLayer() {
    if (realLoadEx) SwapImport("kernel32.dll", "LoadLibraryExW", reinterpret_cast<void*>(realLoadEx));
    if (realLoad) SwapImport("kernel32.dll", "LoadLibraryW", reinterpret_cast<void*>(realLoad));
    inPlace = false;
}

std::vector<LibraryLoad> LibraryLayer::Loads() const { return loads; }

}  // namespace test
