# Sourced by the harness scripts: the build's own Wine prefixes, a virtual
# X display, and the shell probe registered as the documents' application.
# Needs BUILD (absolute) and HARNESS set.

WINE=/usr/lib/wine/wine64
WINE_ROOT=$BUILD/wine
PROFILES="root-1251 root-1252 root-1251-120dpi root-1251-144dpi user-1251 root-1251-installer"

make_locale() {
  # Wine takes the system code page from the Unix locale; ru_RU.UTF-8 gives 1251.
  if [ ! -d "$WINE_ROOT/locale/ru_RU.UTF-8" ]; then
    mkdir -p "$WINE_ROOT/locale"
    localedef -i ru_RU -f UTF-8 "$WINE_ROOT/locale/ru_RU.UTF-8"
  fi
}

. "$HARNESS/display.sh"
. "$HARNESS/i386.sh"
. "$HARNESS/test-user.sh"

# The harness's display; -ac: the unprivileged test user's programs use it too.
start_wine_display() {
  start_display 1600x1200x24 -ac
}

# in_prefix PROFILE COMMAND...: runs a Windows command in that test prefix.
in_prefix() {
  profile=$1
  shift
  "$HARNESS/wine-run.sh" "$BUILD" "$profile" "$@"
}

wineserver_of() {
  profile=$1
  shift
  if [ "$profile" = user-1251 ] && [ "$(id -u)" -eq 0 ]; then
    runuser -u "$TEST_USER" -- env WINEPREFIX="$WINE_ROOT/$profile" /usr/lib/wine/wineserver "$@"
  else
    env WINEPREFIX="$WINE_ROOT/$profile" /usr/lib/wine/wineserver "$@"
  fi
}

# share_dlls FROM TO: TO becomes a copy of the booted prefix FROM whose
# system32 and syswow64 files are FROM's own, hard-linked.
share_dlls() {
  cp -a --link "$1/." "$2/"
  find "$2" -type f -links +1 ! -path '*/windows/system32/*' ! -path '*/windows/syswow64/*' \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' sh {} +
}

# boot_prefix PROFILE: a fresh prefix as wineboot makes it.
boot_prefix() {
  boot_dir=$WINE_ROOT/$1
  # On a fresh machine's first test run, a wineboot has been seen to end with
  # 53 ("could not load kernel32.dll") and leave a half-made prefix; a second
  # boot of the emptied prefix works.
  for _ in 1 2 3; do
    if in_prefix "$1" wineboot -i >/dev/null 2>&1 && wineserver_of "$1" -w &&
      [ -f "$boot_dir/drive_c/windows/system32/kernel32.dll" ]; then
      return 0
    fi
    wineserver_of "$1" -k >/dev/null 2>&1 || true
    find "$boot_dir" -mindepth 1 -delete
  done
  echo "$1: Wine could not make the prefix $boot_dir" >&2
  return 1
}

# make_prefix PROFILE: a fresh prefix with Wine's fonts and the shell probe.
make_prefix() {
  profile=$1
  prefix=$WINE_ROOT/$profile
  # Booted already when it shares the first root prefix's files (make_prefixes).
  [ -f "$prefix/system.reg" ] || boot_prefix "$profile"
  # Only a prefix made after wine32 was installed runs 32-bit programs; in any
  # other, they fail without a word and end with 0.
  if [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ] && ! i386_refused >/dev/null; then
    echo "$profile: no windows/syswow64/kernel32.dll in the new prefix: Wine's 32-bit side (wine32:i386)" \
      "is missing, so the 32-bit program's tests fail; scripts/install-deps.sh installs it" >&2
  fi
  # Debian's Wine misses its own fonts; without them "MS Sans Serif" and
  # Tahoma silently become other faces.
  cp --remove-destination /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
  # Wine links the profile's Documents to the Unix home folder (the run's own,
  # which every prefix shares): each prefix gets a Documents of its own, so
  # that the program's documents there stay in the prefix its test cleans.
  for documents in "$prefix"/drive_c/users/*/Documents; do
    [ -L "$documents" ] || continue
    rm "$documents"
    mkdir "$documents"
    [ "$profile" = user-1251 ] && [ "$(id -u)" -eq 0 ] && chown "$TEST_USER" "$documents"
  done
  mkdir -p "$prefix/drive_c/probe"
  cp "$BUILD/tests/shell_probe.exe" "$prefix/drive_c/probe/"
  cp "$HARNESS/shell-probe.reg" "$prefix/drive_c/probe/"
  # The probe writes its log there, as whoever runs the prefix.
  [ "$profile" = user-1251 ] && [ "$(id -u)" -eq 0 ] && chown -R "$TEST_USER" "$prefix/drive_c/probe"
  in_prefix "$profile" reg import 'C:\probe\shell-probe.reg' >/dev/null 2>&1
  # With no window manager on the virtual display, Wine draws the frames
  # itself, so captions show in screenshots and the title bar takes clicks.
  in_prefix "$profile" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  case $profile in
    *dpi)
      density=${profile##*-}
      in_prefix "$profile" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${density%dpi}" /f \
        >/dev/null 2>&1 ;;
  esac
  wineserver_of "$profile" -w
  # Keep one server running for the whole run: a file-size limit set for a
  # test must not reach the server that saves the registry.
  wineserver_of "$profile" -p </dev/null >/dev/null 2>&1
  # Wine's background services start with the first program a server runs and
  # keep its output open; started here, they cannot hold a test's output open.
  in_prefix "$profile" cmd /c exit </dev/null >/dev/null 2>&1
}

make_prefixes() {
  make_locale
  for profile in $PROFILES user-home; do
    rm -rf "${WINE_ROOT:?}/$profile"
    mkdir -p "$WINE_ROOT/$profile"
  done
  if [ "$(id -u)" -eq 0 ] && echo "$PROFILES" | grep -q user-1251; then
    make_test_user
    chown "$TEST_USER" "$WINE_ROOT/user-1251" "$WINE_ROOT/user-home"
    # It runs the build's executables and its own prefix inside the build tree.
    let_test_user_reach "$BUILD"
  fi
  # A booted prefix takes about 1.2 GB, nearly all of it Wine's own DLLs in
  # system32 and syswow64, which nothing changes: the other root prefixes
  # share those with the first as hard links, and have copies of everything
  # else (Wine rewrites its registry files in place). The unprivileged user's
  # prefix must be that user's own files.
  shared=""
  for profile in $PROFILES; do
    case $profile in
      root-*)
        if [ -z "$shared" ]; then
          shared=$profile
          boot_prefix "$profile"
        else
          share_dlls "$WINE_ROOT/$shared" "$WINE_ROOT/$profile"
        fi ;;
    esac
  done
  pids=""
  for profile in $PROFILES; do
    make_prefix "$profile" &
    pids="$pids $!"
  done
  for pid in $pids; do
    wait "$pid"
  done
}

# tell_wine_errors LOG: what Wine said while a program ran (its output with
# WINEDEBUG=-all,err+all), and in plain words what it means where it is one
# of the known ways a window is refused; on standard error.
tell_wine_errors() {
  errors=$(grep -a -E '^[0-9a-f]*:?err:|^(err|wine):|winediag' "$1" | head -20)
  if [ -z "$errors" ]; then
    echo "Wine reported no error (its whole output: $1)." >&2
    return
  fi
  case $errors in
    *"no driver could be loaded"*|*"cannot open display"*|*"Can't open display"*)
      echo "Wine could not use the display $DISPLAY, so the program could make no window." >&2 ;;
    *explorer*|*desktop*)
      echo "Wine's desktop (its explorer.exe) was not there for the program, so it could make no window." >&2 ;;
  esac
  echo "What Wine said (all of it in $1):" >&2
  echo "$errors" | sed 's/^/  /' >&2
}

stop_prefixes() {
  for profile in $PROFILES; do
    wineserver_of "$profile" -k >/dev/null 2>&1 || true
  done
}
