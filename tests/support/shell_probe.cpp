// Registered in the test prefix as the application for the documents' types:
// records how the shell started it and ends at once.
#include "shell_probe_log.h"

#include <windows.h>

int wmain() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    return test::LogShellRequest(show, GetCommandLineW()) ? 0 : 1;
}
