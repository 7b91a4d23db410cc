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
