#include "private_security.h"

#include <aclapi.h>

namespace {

// Rights that let their holder change an object, its name, its content or
// who may do so; what others may be given on the user's own files is only to
// read them.
constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                        FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                        GENERIC_ALL;

// The three who may change the program's folders and files, read once.
class TrustedSids {
public:
    TrustedSids() noexcept {
        DWORD systemSize = sizeof system_, administratorsSize = sizeof administrators_;
        made_ = CurrentUser() && CreateWellKnownSid(WinLocalSystemSid, nullptr, system_, &systemSize) &&
                CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators_, &administratorsSize);
    }
    bool Made() const noexcept { return made_; }
    bool Has(PSID sid) const noexcept {
        return made_ && IsValidSid(sid) && (EqualSid(sid, Sid(user_)) || EqualSid(sid, Sid(system_)) ||
                                            EqualSid(sid, Sid(administrators_)));
    }
    PSID User() const noexcept { return Sid(user_); }
    PSID System() const noexcept { return Sid(system_); }
    PSID Administrators() const noexcept { return Sid(administrators_); }

private:
    static PSID Sid(const BYTE* bytes) noexcept { return const_cast<BYTE*>(bytes); }

    bool CurrentUser() noexcept {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        DWORD length = 0;
        const bool read = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length);
        CloseHandle(token);
        return read && CopySid(sizeof user_, user_, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
    }

    bool made_ = false;
    alignas(DWORD) BYTE user_[SECURITY_MAX_SID_SIZE]{};
    alignas(DWORD) BYTE system_[SECURITY_MAX_SID_SIZE]{};
    alignas(DWORD) BYTE administrators_[SECURITY_MAX_SID_SIZE]{};
};

const TrustedSids& Trusted() noexcept {
    static const TrustedSids trusted;
    return trusted;
}

// Whether the ACL gives nobody but the three a right to change the object.
// An ACL that is missing gives everyone everything; an allowing entry of a
// kind this does not read may give anything.
bool IsAlone(const ACL* acl) noexcept {
    if (!acl) return false;
    for (DWORD index = 0; index < acl->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(acl), index, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == ACCESS_DENIED_OBJECT_ACE_TYPE ||
            header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE) {
            continue;
        }
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & kChangingRights) && !Trusted().Has(sid)) return false;
    }
    return true;
}

}  // namespace

TSecurityLook LookAtSecurity(HANDLE object) noexcept {
    PSID owner = nullptr;
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return {};
    }
    const TSecurityLook look{.trustedOwner = owner && Trusted().Has(owner), .alone = IsAlone(acl)};
    LocalFree(descriptor);
    return look;
}

TPrivateSecurity::TPrivateSecurity(bool folder) noexcept : descriptor_{}, attributes_{} {
    const TrustedSids& trusted = Trusted();
    if (!trusted.Made()) return;
    const DWORD inheritance = folder ? OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE : 0;
    auto* acl = reinterpret_cast<ACL*>(acl_);
    made_ = InitializeAcl(acl, sizeof acl_, ACL_REVISION) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, inheritance, FILE_ALL_ACCESS, trusted.User()) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, inheritance, FILE_ALL_ACCESS, trusted.System()) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, inheritance, FILE_ALL_ACCESS, trusted.Administrators()) &&
            InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
            SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_ = {sizeof attributes_, &descriptor_, FALSE};
}

bool MakeAlone(HANDLE object, bool folder) noexcept {
    const TSecurityLook before = LookAtSecurity(object);
    if (!before.trustedOwner) return false;
    if (before.alone) return true;
    TPrivateSecurity security(folder);
    if (!security.Acl()) return false;
    // What counts is what the object has afterwards: setting a folder's ACL
    // also passes it on to the files inside that inherit it, and a file the
    // user may not change makes the call fail after the folder's own is set.
    SetSecurityInfo(object, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                    nullptr, security.Acl(), nullptr);
    return LookAtSecurity(object).alone;
}
