#include "office_lock.h"

#include "descriptor.h"
#include "extensions.h"

#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The lock's fields, comma-separated, with "\" before a comma, a semicolon or
// a backslash that a field holds; the line ends with ";". The second field is
// the user's login name, the third the host's name.
std::vector<std::string> LockFields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            fields.back() += text[++at];
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == ';' || c == '\n') {
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// LibreOffice names the host as the system does, or by its full domain name.
bool IsThisHost(const std::string& host) {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || !*name) return false;
    const std::string own(name);
    return host == own || host.starts_with(own + ".");
}

// Written for this user on this machine, by a LibreOffice that no longer runs.
bool IsStale(int folder, const std::string& lock) {
    const TDescriptor file(openat(folder, lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        return false;
    }
    char buffer[4096];
    const ssize_t length = pread(file.Get(), buffer, sizeof buffer, 0);
    if (length <= 0) return false;
    const std::vector<std::string> fields = LockFields(std::string(buffer, static_cast<std::size_t>(length)));
    const passwd* user = getpwuid(geteuid());
    // soffice.bin is the office suite's own process, whichever way it was started.
    return fields.size() >= 3 && user && fields[1] == user->pw_name && IsThisHost(fields[2]) &&
           UserRunsProgram(geteuid(), "soffice.bin") == 0;
}

}  // namespace

bool IsHeldByOffice(int folder, std::string_view name) noexcept {
    try {
        const std::string lock = ".~lock." + std::string(name) + "#";
        struct stat status {};
        if (fstatat(folder, lock.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (!IsStale(folder, lock)) return true;
        unlinkat(folder, lock.c_str(), 0);
        return false;
    } catch (...) {
        return true;  // out of memory for the name: held, as the safe answer
    }
}
