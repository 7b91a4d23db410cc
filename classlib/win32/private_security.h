#pragma once

// Internal to the class layer on Windows: the program's folders and files are
// the user's alone. Only the user (the process token's), the system
// (S-1-5-18) and the administrators (S-1-5-32-544) may own them, and nobody
// else may write, rename, delete or re-permit them: anyone else could swap a
// document between its move-in and the application's open.
#include <windows.h>

// Whose an open object is, read through its handle (opened with READ_CONTROL).
struct TSecurityLook {
    bool trustedOwner = false;  // owned by one of the three
    bool alone = false;         // nobody else is granted a right to change it
};
TSecurityLook LookAtSecurity(HANDLE object) noexcept;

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
    // Its ACL alone, to set on an object that exists; null as above.
    ACL* Acl() noexcept { return made_ ? reinterpret_cast<ACL*>(acl_) : nullptr; }

private:
    bool made_ = false;
    alignas(DWORD) BYTE acl_[sizeof(ACL) + 3 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE)];
    SECURITY_DESCRIPTOR descriptor_;
    SECURITY_ATTRIBUTES attributes_;
};

// Makes an open object (opened with READ_CONTROL and WRITE_DAC) of a trusted
// owner the user's alone, through its handle, unless it is already; whether
// it is now. A folder's files that inherit its entries follow it.
bool MakeAlone(HANDLE object, bool folder) noexcept;
