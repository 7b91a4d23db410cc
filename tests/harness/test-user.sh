# Sourced: the unprivileged account that runs the programs under test where
# file permissions must bind, as on a reader's computer (root passes every
# check). The Windows suite runs its user prefix as it, the Linux suite the
# native program.
#
# make_test_user
#   Makes the account where it is missing; root only.
# let_test_user_reach DIR
#   Lets the account search every folder on the way to DIR where one is
#   closed to others (a private checkout), that account alone, search only.
#   Each entry it adds is noted, for forget_test_user_reach.
# forget_test_user_reach
#   Takes back every entry let_test_user_reach added in this shell, so that a
#   run leaves the folders above the checkout as it found them; the callers
#   call it from their exit traps, also when a run fails or is interrupted.

TEST_USER=tervalen-test
TEST_USER_REACHED=""

make_test_user() {
  id "$TEST_USER" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$TEST_USER"
}

# The path is taken apart at its slashes alone, so that names with spaces
# stay whole.
let_test_user_reach() {
  rest=${1#/}
  dir=""
  while [ -n "$rest" ]; do
    part=${rest%%/*}
    case $rest in
      */*) rest=${rest#*/} ;;
      *) rest="" ;;
    esac
    [ -n "$part" ] || continue
    dir="$dir/$part"
    if ! runuser -u "$TEST_USER" -- test -x "$dir" 2>/dev/null; then
      setfacl -m "u:$TEST_USER:--x" "$dir"
      TEST_USER_REACHED="$TEST_USER_REACHED$dir
"
      echo "let $TEST_USER search $dir (until the run ends)" >&2
    fi
  done
}

forget_test_user_reach() {
  reached=$TEST_USER_REACHED
  TEST_USER_REACHED=""
  while [ -n "$reached" ]; do
    dir=${reached%%
*}
    reached=${reached#*
}
    setfacl -x "u:$TEST_USER" "$dir" 2>/dev/null || echo "could not take back $TEST_USER's entry on $dir" >&2
  done
}
