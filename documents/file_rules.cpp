#include "file_rules.h"

bool IsTrustedOwner(TOwner owner) noexcept {
    return owner == TOwner::Reader || owner == TOwner::System || owner == TOwner::Administrators;
}

bool IsReadersAlone(const TEntryFacts& facts) noexcept {
    // A second name may be in a folder that others may write in, or be
    // another user's link to the same file.
    return IsTrustedOwner(facts.owner) && !facts.othersMayChange && facts.names == 1;
}

bool MayRemove(const TEntryFacts& facts) noexcept {
    return facts.kind == TEntryKind::File && IsTrustedOwner(facts.owner);
}

bool IsStaleOfficeLock(const TOfficeLock& lock) noexcept {
    return lock.entry.kind == TEntryKind::File && lock.entry.owner == TOwner::Reader && !lock.user.empty() &&
           lock.user == lock.readerName && !lock.host.empty() && lock.host == lock.machineName &&
           lock.officeRuns == TRunning::No;
}

bool IsHeldByOffice(const TFolder& folder, std::string_view name) noexcept {
    const TOfficeLock lock = folder.OfficeLock(name);
    if (lock.entry.kind == TEntryKind::Nothing) return false;
    // One written anew since it was judged stays, and holds until judged again.
    return !IsStaleOfficeLock(lock) || !folder.RemoveOfficeLock(name, lock);
}

void RemoveStaleOfficeLock(const TFolder& folder, std::string_view name) noexcept {
    const TOfficeLock lock = folder.OfficeLock(name);
    if (IsStaleOfficeLock(lock)) folder.RemoveOfficeLock(name, lock);
}

TFolderUse UseFolder(TFolder& folder) noexcept {
    const TEntryFacts named = folder.Facts();
    if (named.kind == TEntryKind::Nothing) return TFolderUse::Missing;
    if (!IsTrustedOwner(named.owner)) return TFolderUse::AnotherUsers;
    if (named.kind == TEntryKind::Link) {
        // Whoever may change the link may lead the documents elsewhere.
        if (named.othersMayChange) return TFolderUse::AnotherUsers;
        if (!folder.FollowLink()) return TFolderUse::Missing;
        const TEntryFacts& target = folder.Facts();
        if (!IsTrustedOwner(target.owner)) return TFolderUse::AnotherUsers;
        // Never re-permitted through a link: its folder is someone's, made
        // as it is on purpose, and the link may lead elsewhere by then.
        return target.othersMayChange ? TFolderUse::OpenToOthers : TFolderUse::Usable;
    }
    if (named.kind != TEntryKind::Folder || !folder.IsOpen()) return TFolderUse::Missing;
    if (!named.othersMayChange) return TFolderUse::Usable;
    // What counts is what reads back after the change.
    return folder.CloseToOthers() && !folder.Facts().othersMayChange ? TFolderUse::Usable : TFolderUse::OpenToOthers;
}
