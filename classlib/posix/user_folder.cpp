#include "file_system.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

// A POSIX system keeps a user's own files in the home folder: as the user's
// session names it (HOME), else as the user database knows it.
std::string UserFolderPath(std::string_view name) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + PathSeparator + std::string(name);
}

// The home folder is the user's own: there is no other place to go to.
std::optional<std::string> PrivateUserFolderPath(std::string_view) { return std::nullopt; }
