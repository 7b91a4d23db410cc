/*
 * Judges who owns a file object and whether anyone beyond the user, the system and the
 * administrators may change it, and builds the protected ACL that keeps new folders and files
 * theirs alone. The SIDs it compares against are read once, on the first call to Known(), and then
 * shared by every later check. SecurityFactsOf classifies the owner first, because an OWNER RIGHTS
 * entry in the DACL is then judged as that owner's.
 */
#include "private_security.h"

#include <aclapi.h>

namespace {

// Rights that let their holder change an object, its name, its content or
// who may do so; what others may be given on the user's own files is only to
// read them.
constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                        FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                        GENERIC_ALL;

// The three who may change the program's folders and files, and the stand-ins
// an entry may name, read once.
class KnownSids {
public:
    // made_ stays false unless every SID is read; the chain stops at the first failure, leaving
    // the later buffers zeroed and unused.
    KnownSids() noexcept {
        made_ = CurrentUser() && Make(WinLocalSystemSid, system_) && Make(WinBuiltinAdministratorsSid, administrators_) &&
                Make(WinCreatorOwnerSid, creatorOwner_) && Make(WinCreatorGroupSid, creatorGroup_) &&
                Make(WinCreatorOwnerRightsSid, ownerRights_);
    }
    bool Made() const noexcept { return made_; }
    TOwner OwnerOf(PSID sid) const noexcept {
        // Checked before any comparison, so a failed setup or a missing or invalid SID gives
        // Unknown, never a wrong match.
        if (!made_ || !sid || !IsValidSid(sid)) return TOwner::Unknown;
        if (EqualSid(sid, User())) return TOwner::Reader;
        if (EqualSid(sid, System())) return TOwner::System;
        return EqualSid(sid, Administrators()) ? TOwner::Administrators : TOwner::Another;
    }
    // CREATOR OWNER and CREATOR GROUP: replaced by the creator when the entry
    // is inherited, nobody on the object itself.
    bool IsStandIn(PSID sid) const noexcept {
        return EqualSid(sid, Sid(creatorOwner_)) || EqualSid(sid, Sid(creatorGroup_));
    }
    bool IsOwnerRights(PSID sid) const noexcept { return EqualSid(sid, Sid(ownerRights_)); }
    PSID User() const noexcept { return Sid(user_); }
    PSID System() const noexcept { return Sid(system_); }
    PSID Administrators() const noexcept { return Sid(administrators_); }

private:
    static PSID Sid(const BYTE* bytes) noexcept { return const_cast<BYTE*>(bytes); }
    static bool Make(WELL_KNOWN_SID_TYPE type, BYTE* sid) noexcept {
        DWORD size = SECURITY_MAX_SID_SIZE;
        return CreateWellKnownSid(type, nullptr, sid, &size);
    }

    // The buffer holds a TOKEN_USER plus the largest possible SID, so one GetTokenInformation call
    // is enough; the token is closed before the SID is copied out.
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
    alignas(DWORD) BYTE creatorOwner_[SECURITY_MAX_SID_SIZE]{};
    alignas(DWORD) BYTE creatorGroup_[SECURITY_MAX_SID_SIZE]{};
    alignas(DWORD) BYTE ownerRights_[SECURITY_MAX_SID_SIZE]{};
};

// A function-local static is built on the first call, and that start-up is thread-safe; every
// caller shares the one set.
const KnownSids& Known() noexcept {
    static const KnownSids known;
    return known;
}

bool IsOneOfTheThree(TOwner owner) noexcept {
    return owner == TOwner::Reader || owner == TOwner::System || owner == TOwner::Administrators;
}

// Whether the ACL gives anyone but the three a right to change the object
// itself.
bool OthersMayChange(TOwner owner, const ACL* acl) noexcept {
    // No DACL means everyone has every right.
    if (!acl) return true;
    for (DWORD index = 0; index < acl->AceCount; ++index) {
        void* entry = nullptr;
        // An entry that cannot be read is counted as one that may grant anything.
        if (!GetAce(const_cast<ACL*>(acl), index, &entry)) return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Inherit-only entries reach only what is created inside, not this object.
        if (header->AceFlags & INHERIT_ONLY_ACE) continue;
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == ACCESS_DENIED_OBJECT_ACE_TYPE ||
            header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE ||
            header->AceType == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE) {
            continue;
        }
        // Any other allowing kind is not read here, so it may grant anything.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return true;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if (!(allowed->Mask & kChangingRights)) continue;
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (Known().IsStandIn(sid)) continue;
        // An OWNER RIGHTS entry is the owner's: with owner Administrators, such an entry granting
        // FILE_WRITE_DATA gives holder Administrators, and the loop goes on.
        const TOwner holder = Known().IsOwnerRights(sid) ? owner : Known().OwnerOf(sid);
        if (!IsOneOfTheThree(holder)) return true;
    }
    return false;
}

}  // namespace

TSecurityFacts SecurityFactsOf(PSID owner, const ACL* dacl) noexcept {
    const TOwner whose = Known().OwnerOf(owner);
    return {.owner = whose, .othersMayChange = OthersMayChange(whose, dacl)};
}

TSecurityFacts SecurityFactsOf(HANDLE object) noexcept {
    PSID owner = nullptr;
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The system allocates the descriptor; owner and acl point into it, so it is freed only after
    // the facts are computed. On failure the defaults apply: Unknown, and others may change it.
    if (GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return {};
    }
    const TSecurityFacts facts = SecurityFactsOf(owner, acl);
    LocalFree(descriptor);
    return facts;
}

// If any step fails, made_ stays false and both accessors return null; attributes_ is filled
// regardless but is only handed out when made_ is true.
TPrivateSecurity::TPrivateSecurity(bool folder) noexcept : descriptor_{}, attributes_{} {
    const KnownSids& known = Known();
    if (!known.Made()) return;
    // Only a folder's entries carry the inherit flags, so its files and subfolders receive the
    // same three entries.
    const DWORD inheritance = folder ? OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE : 0;
    auto* acl = reinterpret_cast<ACL*>(acl_);
    // acl_ is sized for exactly these three entries at the largest SID size. SE_DACL_PROTECTED
    // stops the parent's inheritable entries from being merged in.
    made_ = InitializeAcl(acl, sizeof acl_, ACL_REVISION) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, inheritance, FILE_ALL_ACCESS, known.User()) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, inheritance, FILE_ALL_ACCESS, known.System()) &&
            AddAccessAllowedAceEx(acl, ACL_REVISION, inheritance, FILE_ALL_ACCESS, known.Administrators()) &&
            InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
            SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_ = {sizeof attributes_, &descriptor_, FALSE};
}

bool SetPrivateFolderSecurity(HANDLE folder) noexcept {
    TPrivateSecurity security(true);
    // When the descriptor could not be made, the result is false and the object is left untouched.
    return security.Descriptor() && SetKernelObjectSecurity(folder, DACL_SECURITY_INFORMATION, security.Descriptor());
}
