// Holds a file open with no sharing, as an office application does with a
// document it shows, or as a virus scanner does for a moment.
//   file_holder PATH               until the test sets TervalenTestRelease
//   file_holder PATH MILLISECONDS  until that long after the export's
//                                  temporary file (~tv*.tmp) has appeared
//                                  beside PATH: its renames are then under way
#include <windows.h>

#include <string>

namespace {

bool TemporaryFileBeside(const std::wstring& path) {
    const std::wstring pattern = path.substr(0, path.find_last_of(L'\\') + 1) + L"~tv*.tmp";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3) return 2;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    HANDLE holding = CreateEventW(nullptr, TRUE, FALSE, L"TervalenTestHolding");
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"TervalenTestRelease");
    SetEvent(holding);
    if (argc == 2) {
        WaitForSingleObject(release, 60000);
    } else {
        const DWORD start = GetTickCount();
        while (!TemporaryFileBeside(argv[1]) && GetTickCount() - start < 60000) Sleep(5);
        Sleep(static_cast<DWORD>(_wtoi(argv[2])));
    }
    CloseHandle(file);
    CloseHandle(release);
    CloseHandle(holding);
    return 0;
}
