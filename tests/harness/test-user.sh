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

TEST_USER=tervalen-test

make_test_user() {
  id "$TEST_USER" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$TEST_USER"
}

let_test_user_reach() {
  dir=""
  for part in $(echo "$1" | tr '/' ' '); do
    dir="$dir/$part"
    if ! runuser -u "$TEST_USER" -- test -x "$dir" 2>/dev/null; then
      setfacl -m "u:$TEST_USER:--x" "$dir"
      echo "let $TEST_USER search $dir" >&2
    fi
  done
}
