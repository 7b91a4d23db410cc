#include "file_layer.h"

#include "import_table.h"
#include "test_files.h"
#include "text.h"

#include <windows.h>

#include <map>
#include <stdexcept>

namespace test {

namespace {

FileLayer* layer = nullptr;
std::wstring watched;
std::vector<std::string> calls;
std::map<HANDLE, std::wstring> names;  // open handles of watched files
int renamesBackFailed = 0;
bool renamed = false;       // the first rename in the folder came
bool otherProgram = false;  // the layer is running beforeFirstRename

using CreateFileFunction = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using HandleFunction = BOOL(WINAPI*)(HANDLE);
using MoveFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);

CreateFileFunction realCreateFile = nullptr;
HandleFunction realFlush = nullptr;
HandleFunction realClose = nullptr;
MoveFunction realMove = nullptr;

// The name of `path` when it lies directly in the watched folder; empty otherwise.
std::wstring NameInFolder(const std::wstring& path) {
    if (path.size() <= watched.size() + 1 || _wcsnicmp(path.c_str(), watched.c_str(), watched.size()) != 0 ||
        path[watched.size()] != L'\\' || path.find(L'\\', watched.size() + 1) != std::wstring::npos) {
        return L"";
    }
    return path.substr(watched.size() + 1);
}

bool IsTemporary(const std::wstring& name) { return name.rfind(L"~tv", 0) == 0; }

BOOL Fail() {
    SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}

HANDLE WINAPI LayerCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE model) {
    const HANDLE file = realCreateFile(path, access, share, security, disposition, flags, model);
    const std::wstring name = NameInFolder(path);
    if (file != INVALID_HANDLE_VALUE && !name.empty()) names[file] = name;
    return file;
}

BOOL WINAPI LayerFlush(HANDLE file) {
    const auto watchedFile = names.find(file);
    if (watchedFile == names.end()) return realFlush(file);
    calls.push_back("flush " + TextFromWide(watchedFile->second));
    if (layer->failFlush && IsTemporary(watchedFile->second)) return Fail();
    return realFlush(file);
}

BOOL WINAPI LayerClose(HANDLE file) {
    const auto watchedFile = names.find(file);
    if (watchedFile == names.end()) return realClose(file);
    const std::wstring name = watchedFile->second;
    names.erase(watchedFile);
    calls.push_back("close " + TextFromWide(name));
    const BOOL closed = realClose(file);
    if (layer->failClose && IsTemporary(name)) return Fail();
    return closed;
}

BOOL WINAPI LayerMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const std::wstring fromName = NameInFolder(from), toName = NameInFolder(to);
    if (fromName.empty() || otherProgram) return realMove(from, to, flags);
    if (!renamed && layer->beforeFirstRename) {
        renamed = otherProgram = true;
        layer->beforeFirstRename(from, to);
        otherProgram = false;
    }
    BOOL moved;
    if ((layer->failMoveIn && IsTemporary(fromName)) ||
        (fromName.find(L"(копия от") != std::wstring::npos && renamesBackFailed < layer->failRenamesBack)) {
        if (!IsTemporary(fromName)) ++renamesBackFailed;
        moved = Fail();
    } else {
        moved = realMove(from, to, flags);
    }
    const DWORD error = GetLastError();
    calls.push_back("move " + TextFromWide(fromName) + " " + TextFromWide(toName) + " " +
                    (moved ? std::string("ok") : std::to_string(error)));
    SetLastError(error);
    return moved;
}

void* Swap(const char* function, void* replacement) { return SwapImport("kernel32.dll", function, replacement); }

}  // namespace

FileLayer::FileLayer(const std::wstring& folder) {
    if (layer) throw std::logic_error("one file layer at a time");
    layer = this;
    watched = folder;
    calls.clear();
    names.clear();
    renamesBackFailed = 0;
    renamed = otherProgram = false;
    realCreateFile =
        reinterpret_cast<CreateFileFunction>(Swap("CreateFileW", reinterpret_cast<void*>(&LayerCreateFile)));
    realFlush = reinterpret_cast<HandleFunction>(Swap("FlushFileBuffers", reinterpret_cast<void*>(&LayerFlush)));
    realClose = reinterpret_cast<HandleFunction>(Swap("CloseHandle", reinterpret_cast<void*>(&LayerClose)));
    realMove = reinterpret_cast<MoveFunction>(Swap("MoveFileExW", reinterpret_cast<void*>(&LayerMove)));
}

FileLayer::~FileLayer() {
    if (realCreateFile) Swap("CreateFileW", reinterpret_cast<void*>(realCreateFile));
    if (realFlush) Swap("FlushFileBuffers", reinterpret_cast<void*>(realFlush));
    if (realClose) Swap("CloseHandle", reinterpret_cast<void*>(realClose));
    if (realMove) Swap("MoveFileExW", reinterpret_cast<void*>(realMove));
    layer = nullptr;
}

std::vector<std::string> FileLayer::Calls() const { return calls; }

}  // namespace test
