#include "office_lock.h"

#include "extensions.h"

#include <pwd.h>
#include <sys/utsname.h>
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

// LibreOffice writes the system's node name as it is: not its domain name,
// and in its own case. A byte past ASCII, which no valid host name has, it
// writes as a character of its own, not as UTF-8: such a name never
// matches, and its locks hold.
std::string MachineName() {
    utsname system{};
    return uname(&system) == 0 ? std::string(system.nodename) : std::string();
}

TRunning OfficeRuns() noexcept {
    // soffice.bin is the office suite's own process, whichever way it was
    // started.
    switch (UserRunsProgram(geteuid(), "soffice.bin")) {
        case 1:
            return TRunning::Yes;
        case 0:
            return TRunning::No;
        default:
            return TRunning::CannotTell;
    }
}

}  // namespace

std::string OfficeLockName(std::string_view name) { return ".~lock." + std::string(name) + "#"; }

void ReadOfficeLock(int file, TOfficeLock& lock) {
    char buffer[4096];
    const ssize_t length = pread(file, buffer, sizeof buffer, 0);
    if (length > 0) {
        const std::vector<std::string> fields = LockFields(std::string(buffer, static_cast<std::size_t>(length)));
        if (fields.size() >= 3) {
            lock.user = fields[1];
            lock.host = fields[2];
        }
    }
    // LibreOffice names the user by the account's entry, whatever the
    // environment says.
    if (const passwd* user = getpwuid(geteuid())) lock.readerName = user->pw_name;
    lock.machineName = MachineName();
    lock.officeRuns = OfficeRuns();
}
