// An application that, like Excel and Word, takes its documents from the
// shell through DDE (service "TervalenDde", topic "System"): each execute
// request is logged as the shell probe logs its start ("-1" and the
// request). During the first one it clicks the button of the Tervalen
// window captioned as its argument says, as a reader would while the shell
// waits for the application, and only then answers. It signals the event
// named by its second argument once it takes requests, and runs until ended.
#include "program.h"
#include "shell_probe_log.h"

#include <windows.h>
#include <ddeml.h>

#include <string>
#include <vector>

namespace {

DWORD instance = 0;
std::wstring captionToClick;

HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    if (type == XTYP_CONNECT) return reinterpret_cast<HDDEDATA>(TRUE);
    if (type != XTYP_EXECUTE) return nullptr;
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::vector<char> request(size + 1, '\0');
    DdeGetData(data, reinterpret_cast<BYTE*>(request.data()), size, 0);
    std::wstring wide(request.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, request.data(), -1, wide.data(), static_cast<int>(wide.size()))));
    test::LogShellRequest(-1, wide.c_str());
    if (!captionToClick.empty()) {
        // Queued to the program's thread as a sent message, which that
        // thread takes whenever it looks at its messages, here while it
        // waits for this answer.
        if (HWND button = test::ChildOf(FindWindowW(L"TForm1", nullptr), L"Button", captionToClick)) {
            SendNotifyMessageW(button, BM_CLICK, 0, 0);
        }
        captionToClick.clear();
    }
    return reinterpret_cast<HDDEDATA>(DDE_FACK);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    captionToClick = argv[1];
    // An ANSI server, which Wine hands the shell's request in the system's
    // code page: to a Unicode server Wine 8 passed only the first character
    // of a request with Cyrillic letters in it.
    if (DdeInitializeA(&instance, Callback, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0) != DMLERR_NO_ERROR) {
        return 1;
    }
    HSZ service = DdeCreateStringHandleA(instance, "TervalenDde", CP_WINANSI);
    if (!DdeNameService(instance, service, nullptr, DNS_REGISTER)) return 1;
    if (HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2])) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DdeUninitialize(instance);
    return 0;
}
