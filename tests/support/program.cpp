/*
 * Starts child processes. Each command line is quoted by the C runtime's splitting rules, and each
 * environment is this process's plus extra entries. A Program owns its process and thread handles
 * and terminates, with code 99, a process still running when it is destroyed. Windows are found by
 * enumeration, top-level ones by owning process, class and visibility, and the free functions read
 * class names, texts and places of any window.
 */
#include "program.h"

namespace test {

std::wstring BesideThisExecutable(const std::wstring& name) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // With no backslash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so only the
    // name is returned.
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

std::wstring InSystemFolder(const std::wstring& name) {
    wchar_t folder[MAX_PATH] = L"";
    GetSystemDirectoryW(folder, MAX_PATH);
    // GetSystemDirectoryW gives the folder without a trailing backslash, so one is added.
    return std::wstring(folder) + L"\\" + name;
}

namespace {

std::wstring EnvironmentBlock(const std::vector<std::wstring>& extra) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    // The block holds null-ended strings and ends at two nulls in a row. The loop steps past each
    // string and its null until it reaches that second null.
    for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1) {
        block += entry;
        block += L'\0';
    }
    FreeEnvironmentStringsW(current);
    for (const std::wstring& entry : extra) {
        block += entry;
        block += L'\0';
    }
    // This null after the last entry's own null makes the pair that ends the block CreateProcessW
    // reads.
    block += L'\0';
    return block;
}

// Passed to Match through the LPARAM. found stays null when no window matches.
struct Search {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[256];
    GetClassNameW(window, className, 256);
    if (owner == search->processId && IsWindowVisible(window) && wcscmp(className, search->className) == 0) {
        search->found = window;
        // Returning FALSE stops EnumWindows at the first match, in the order it visits top-level
        // windows.
        return FALSE;
    }
    return TRUE;
}

// A named CALLBACK, not a lambda: on 32-bit Windows a lambda converts only to
// a cdecl function pointer, and the enumeration calls stdcall.
BOOL CALLBACK AddDescendant(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// One argument as the started program's C runtime splits its command line
// back: quoted only where it must be. Wine 10's msiexec takes a quoted option
// ("/i") for a property, finds nothing to do and shows its usage box.
std::wstring Quoted(const std::wstring& argument) {
    // An argument with no space, tab, newline, vertical tab or quote goes as it is. An empty one
    // must become "" to count as an argument at all.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    // Trailing backslashes are doubled because the closing quote follows them: a path ending in
    // one backslash ends in two and then the quote.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

Program::Program(const std::wstring& executable, const std::vector<std::wstring>& environment,
                 const std::vector<std::wstring>& arguments) {
    // The executable goes in quotes without escaping. It is also passed as the application name,
    // which decides what runs.
    std::wstring command = L"\"" + executable + L"\"";
    for (const std::wstring& argument : arguments) command += L" " + Quoted(argument);
    std::wstring block = EnvironmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // command.data() gives the writable buffer that CreateProcessW requires.
    // CREATE_UNICODE_ENVIRONMENT matches the wide block, and FALSE keeps handles from being
    // inherited.
    if (!CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), nullptr, &startup, &process_)) {
        // On failure everything is zeroed, so Id gives 0 and every hProcess check sees no process.
        process_ = {};
    }
}

Program::~Program() {
    if (!process_.hProcess) return;
    // A process still running is killed with code 99, so no child outlives the object that started
    // it.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND Program::FindWindowOf(const wchar_t* className) const {
    Search search{process_.dwProcessId, className, nullptr};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::WaitForWindow(const wchar_t* className, int milliseconds) const {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND window = FindWindowOf(className)) return window;
        // The unsigned subtraction measures elapsed time across a GetTickCount wrap. The cast lets
        // it compare with the signed limit.
        if (static_cast<int>(GetTickCount() - start) > milliseconds) return nullptr;
        Sleep(50);
    }
}

bool Program::WaitUntilIdle(int milliseconds) const {
    // WaitForInputIdle returns 0 only once the process waits for input. A timeout, or a process
    // without a message queue, gives false.
    return process_.hProcess && WaitForInputIdle(process_.hProcess, static_cast<DWORD>(milliseconds)) == 0;
}

DWORD Program::WaitForExit(int milliseconds) {
    // With no process, STILL_ACTIVE is returned, just as for one still running.
    if (!process_.hProcess) return STILL_ACTIVE;
    // The wait's result is not checked: GetExitCodeProcess gives STILL_ACTIVE for a process that
    // did not end in time.
    WaitForSingleObject(process_.hProcess, static_cast<DWORD>(milliseconds));
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::vector<HWND> DescendantsOf(HWND window) {
    std::vector<HWND> all;
    // EnumChildWindows already visits children's children, so one call collects the whole tree.
    EnumChildWindows(window, AddDescendant, reinterpret_cast<LPARAM>(&all));
    return all;
}

HWND ChildOf(HWND window, const wchar_t* className, const std::wstring& text) {
    for (HWND child : DescendantsOf(window)) {
        if (ClassOf(child) == className && (text.empty() || TextOf(child) == text)) return child;
    }
    return nullptr;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

RECT PlaceOf(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // The RECT is treated as two POINTs, its top-left and bottom-right, and mapped from the screen
    // (null) into the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring MessageBoxText(HWND box) {
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    return text;
}

// Posted, not sent, so the caller does not block on the box's thread. IDOK in wParam acts as the
// OK button.
void PressOk(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

}  // namespace test
