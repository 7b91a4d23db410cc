#!/bin/sh
# Packs what a publisher ships (make dist) from the built programs:
#
#   pack-release.sh DIST X64_EXE X86_EXE LINUX_BUILD
#
# The Linux package is made by CPack in the Linux build tree LINUX_BUILD,
# then scripts/make-dist.py packs everything into DIST, which is emptied
# first, so that no artefact of an earlier version stays beside the new ones.
# Every date is the last commit's (or SOURCE_DATE_EPOCH's).
set -eu
dist=$1
x64=$2
x86=$3
linux_build=$4
source=$(cd "$(dirname "$0")/.." && pwd)
# The Linux package's archive members take the umask's modes; everything
# else written here is for every reader too.
umask 022
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
rm -rf "$dist" "$linux_build/package"
(cd "$linux_build" && cpack -G DEB -B package >/dev/null)
"$source/scripts/make-dist.py" "$dist" "$x64" "$x86" "$linux_build"/package/tervalen_"$(cat "$source/VERSION")"*_amd64.deb
