// The free desktops' opener (freedesktop.org's xdg-utils), on Linux and the BSDs.
#include "opener.h"

#include <sys/wait.h>

const char OpenerProgram[] = "xdg-open";

// 1 (bad arguments), 2 (no such file), 3 (nothing to open it with), 5 (no
// right to read it). It answers 4 when what it started failed: on desktops it
// does not know it runs the application itself, as long as the application
// runs, and answers 4 when the application quits with an error, maybe hours
// later. That is the application's own affair, not a failure to open.
bool OpenerStartedNothing(int status) noexcept {
    if (!WIFEXITED(status)) return false;
    switch (WEXITSTATUS(status)) {
        case 1:
        case 2:
        case 3:
        case 5:
            return true;
        default:
            return false;
    }
}
