#pragma once

// Who owns the files of the test prefix, another user of the machine, and
// the Unix permissions that bind an unprivileged user.
// Wine shows a file's owner from its Unix owner: the prefix's user for the
// user who runs Wine, S-1-5-7 (Anonymous Logon) for any other.
#include <string>

namespace test {

// The SID ("S-1-5-...") of the owner of a file or folder (a link itself, not
// where it leads); empty when it cannot be read.
std::wstring OwnerOf(const std::wstring& path);
// The SID of the user this process runs as.
std::wstring CurrentUserSid();
// Gives a file or folder of the prefix to another user (`nobody` on the Unix
// side), as though another Windows user had made it, and waits for Wine to
// show it so. Only a test run as root can; false when it did not show
// within 10 s.
bool GiveToAnotherUser(const std::wstring& path);
// Sets the Unix mode ("555") of a file or folder of the prefix, as a
// locked-down computer or read-only media has it for the user who runs Wine.
// It binds only a test run by an unprivileged user; false when Wine did not
// show it within 10 s.
bool SetUnixMode(const std::wstring& path, const std::wstring& mode);

}  // namespace test
