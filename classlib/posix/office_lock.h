#pragma once

// Internal to the class layer on POSIX systems: LibreOffice marks a document
// it has open with a lock file beside it, ".~lock.<name>#", on every system
// it runs on. A POSIX system has no sharing modes to refuse a rename of the
// document: the office application would go on showing the renamed file
// under its old window. So a document with such a lock counts as held open,
// unless the lock is a crashed office suite's: written on this machine for
// this user (its user and host fields), and no LibreOffice of the user's
// runs. Such a lock is removed, so that the office suite does not ask about
// it when the document opens.
#include <string_view>

// Whether the document `name` in the open folder `folder` (a descriptor) is
// held by an office application; a stale lock beside it is removed first.
bool IsHeldByOffice(int folder, std::string_view name) noexcept;
