#pragma once

// A layer put under this test program's own calls of LoadLibraryExW and
// LoadLibraryW (through the program's import table) that sees every library
// the program asks for and can refuse the safe search flags
// (LOAD_LIBRARY_SEARCH_*) with ERROR_INVALID_PARAMETER, as Windows 7 without
// its DLL-search update (KB2533623) does, and make one library missing,
// however it is named. One layer at a time.
#include <windows.h>

#include <string>
#include <vector>

namespace test {

struct LibraryLoad {
    std::wstring name;  // as the program named it
    DWORD flags = 0;    // LoadLibraryW's are 0
    bool refused = false;  // by the layer
    bool loaded = false;
};

class LibraryLayer {
public:
    explicit LibraryLayer(bool refuseSearchFlags, std::wstring missingLibrary = L"");
    ~LibraryLayer();
    LibraryLayer(const LibraryLayer&) = delete;
    LibraryLayer& operator=(const LibraryLayer&) = delete;

    // Every load asked for while the layer is in place, in order.
    std::vector<LibraryLoad> Loads() const;
};

}  // namespace test
