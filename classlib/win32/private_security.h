#pragma once

// Internal to the class layer on Windows: who owns an object and who else
// may change it, read from its security descriptor, and the security that
// makes the program's folders and files the user's alone: only the user (the
// process token's), the system (S-1-5-18) and the administrators
// (S-1-5-32-544) may write, rename, delete or re-permit them.
#include "file_system.h"

#include <windows.h>

// Whose an object is, and whether anyone but those three may change it.
struct TSecurityFacts {
    TOwner owner = TOwner::Unknown;
    bool othersMayChange = true;
};

// Judged from an owner and a DACL as the system gives them; `dacl` null: no
// DACL, which gives everyone every right. Entries that apply only to what is
// made inside (inherit-only) and CREATOR OWNER's (a stand-in until inherited)
// give nobody a right on the object itself; OWNER RIGHTS' are the owner's;
// a deny entry gives nobody anything, and an allowing entry of a kind this
// does not read may give anything.
TSecurityFacts SecurityFactsOf(PSID owner, const ACL* dacl) noexcept;
// The same, read through an open object's handle (opened with READ_CONTROL).
TSecurityFacts SecurityFactsOf(HANDLE object) noexcept;

// The security descriptor that makes a new folder or file the user's alone:
// a protected ACL (nothing inherited) giving the three full access and nobody
// else any; a folder's entries are inherited by its files and subfolders.
class TPrivateSecurity {
public:
    explicit TPrivateSecurity(bool folder) noexcept;
    TPrivateSecurity(const TPrivateSecurity&) = delete;
    TPrivateSecurity& operator=(const TPrivateSecurity&) = delete;

    // For CreateFileW and CreateDirectoryW; null when it could not be made,
    // and then nothing may be created.
    SECURITY_ATTRIBUTES* Attributes() noexcept { return made_ ? &attributes_ : nullptr; }
    // The descriptor alone, to set on an object that exists; null as above.
    SECURITY_DESCRIPTOR* Descriptor() noexcept { return made_ ? &descriptor_ : nullptr; }

private:
    bool made_ = false;
    alignas(DWORD) BYTE acl_[sizeof(ACL) + 3 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE)];
    SECURITY_DESCRIPTOR descriptor_;
    SECURITY_ATTRIBUTES attributes_;
};

// Gives an open folder (opened with WRITE_DAC) the private ACL, on the
// folder itself only: unlike SetSecurityInfo, the system's own call passes
// nothing on to what is in it. Whether the system took the request; what
// counts is what reads back.
bool SetPrivateFolderSecurity(HANDLE folder) noexcept;
