#!/bin/sh
# Installs, on Debian 12 (bookworm) or 13 (trixie), everything the build and the tests use.
# Idempotent: a second run only checks. Needs root (apt-get).
set -eu
. "$(dirname "$0")/apt-sources.sh"

# wine32:i386 runs the 32-bit build (Debian's i386 multiarch); the i686
# compilers build it.
PACKAGES="cmake make dpkg-dev nasm acl
  mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  googletest wine64 wine32:i386 fonts-wine xvfb xauth x11-utils locales libjpeg-turbo-progs
  libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1 libxext6
  imagemagick python3 python3-pil python3-lxml python3-pefile
  libreoffice-calc libreoffice-writer fonts-liberation fonts-dejavu-core"
# The native Linux build, its tests and its package.
PACKAGES="$PACKAGES g++ qt6-base-dev libjpeg62-turbo-dev libgtest-dev xdotool xdg-utils file
  desktop-file-utils appstream lintian"
# Readers that had no part in making the documents, for the documents' checks.
PACKAGES="$PACKAGES gnumeric pandoc python3-docx python3-xlrd"
# make dist packs with xorriso; its tests unpack with other tools (unzip, bsdtar).
PACKAGES="$PACKAGES xorriso unzip libarchive-tools git"
# The disc's page for readers without Windows or Linux is tested in a real
# browser, driven through its WebDriver.
PACKAGES="$PACKAGES chromium chromium-driver"
# make dist signs with osslsigncode and builds the installer packages with
# wixl (msibuild, from msitools, sets their code page); the tests read the
# packages back with msitools and make a throwaway certificate with openssl.
PACKAGES="$PACKAGES osslsigncode wixl msitools openssl"
# What a screen reader hears from the Linux program is read from another
# process through the accessibility bus (at-spi2-core), on a session bus of
# the test's own (dbus-run-session); Orca itself listens too, speaking
# through speech-dispatcher and espeak-ng into no sound device, with a window
# manager (openbox) to give it and the program the focus.
PACKAGES="$PACKAGES at-spi2-core python3-pyatspi dbus
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox"

# Where the kernel runs no 32-bit x86 code, the tests run Wine's 32-bit side
# under Debian's qemu user-mode emulator, which must be 10 or later (older
# ones cannot run it): trixie's own qemu-user, bookworm's from its backports.
# Its static qemu-i386 is registered for a test run alone; qemu-user-binfmt
# (a recommendation, and what the transitional qemu-user-static pulls in)
# would register it for the whole machine, so neither is installed.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
QEMU=qemu-user
[ "$codename" = bookworm ] && QEMU=qemu-user/bookworm-backports

need_update=""
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done

qemu_version=$(dpkg-query -W -f='${Status} ${Version}' qemu-user 2>/dev/null | sed -n 's/.*ok installed //p')
if [ -z "$qemu_version" ] || dpkg --compare-versions "$qemu_version" lt 1:10; then
  missing="$missing $QEMU"
fi

# apt-get source needs deb-src entries beside the machine's deb ones.
added=$(add_source_entries /etc/apt)
[ "$QEMU" = qemu-user ] || added="$added $(add_backports_entries /etc/apt "$codename")"
added=$(echo $added)
if [ -n "$added" ]; then
  echo "Added Debian's entries: $added"
  need_update=1
fi

if [ -n "$missing" ] || [ -n "$need_update" ]; then
  apt-get update
fi
if [ -n "$missing" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
