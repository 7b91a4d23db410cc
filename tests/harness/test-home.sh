# Sourced: a home folder of the run's own.
#
# use_test_home DIR
#   Empties DIR and makes it HOME for everything the run starts, so that what
#   the programs under test bring along writes there and not into the real
#   user's home: Wine's menu builder (menus, MIME types, desktop entries),
#   LibreOffice's profile, Chromium's and dconf's caches.

use_test_home() {
  rm -rf "$1"
  mkdir -p "$1"
  export HOME="$1"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
}
