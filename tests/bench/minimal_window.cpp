// The least a Windows GUI program does to show a window: one class, one window
// of the main window's client size, a message loop. Built like Tervalen, it is
// what program_bench sets Tervalen's start, memory and idle time beside, so
// that Wine's own share shows. With --controls it also makes the platform
// calls Tervalen's window needs before it is shown: COM, the common controls
// library with a tab control of one page, and the seven push buttons, so that
// what those cost under Wine shows apart from Tervalen's own work.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cwchar>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool AddControls(HWND window, HINSTANCE instance) {
    // Loaded and initialised as Tervalen does it: from the system folder, at run
    // time; it stays loaded while the program runs, its classes being in use.
    const HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init =
        library ? reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")))
                : nullptr;
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    if (!init || !init(&classes)) return false;

    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const HWND tabs = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      8, 8, 684, 245, window, nullptr, instance, nullptr);
    if (!tabs) return false;
    SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    wchar_t pageCaption[] = L"Документы";
    TCITEMW page{};
    page.mask = TCIF_TEXT;
    page.pszText = pageCaption;
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&page));
    for (int i = 0; i < 7; ++i) {
        const HWND button = CreateWindowExW(0, L"BUTTON", L"Анализ динамики затрат", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                            160, 36 + 30 * i, 300, 25, tabs, nullptr, instance, nullptr);
        if (!button) return false;
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool withControls = argc > 1 && std::wcscmp(argv[1], L"--controls") == 0;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const bool comInitialized =
        withControls && SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"MinimalWindow";
    RegisterClassW(&windowClass);

    RECT frame{0, 0, 700, 261};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowW(L"MinimalWindow", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                nullptr);
    if (!window || (withControls && !AddControls(window, instance))) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (comInitialized) CoUninitialize();
    return 0;
}
