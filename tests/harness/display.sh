# Sourced: a virtual X display of the caller's own.
#
# start_display SCREEN [XVFB_OPTION...]
#   Starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) and, once it
#   takes connections, sets DISPLAY and XVFB_PID. Xvfb picks the first free
#   display number itself, so callers that run at the same time never meet.
# stop_display
#   Ends that Xvfb, if one was started.
# save_window_shot GEOMETRY FILE
#   Saves the part GEOMETRY (WxH+X+Y) of the display as a PNG once the
#   window's cover has been painted: the capture holds more than 1,000
#   colours, which the buttons and the frame alone never reach. Waits up to
#   10 s, then saves what there is.
# wait_for_window PID LIMIT FIND [ARG...]
#   Runs FIND until it prints the window's geometry (WxH+X+Y), for as long as
#   the process PID lives, but at most LIMIT seconds: a first start on a busy
#   machine may take minutes, while a program that has ended will show
#   nothing. Sets WINDOW_GEOMETRY and returns 0 once the window is there;
#   otherwise says which of the two happened on standard error and returns 1.

start_display() {
  screen=$1
  shift
  pipe_dir=$(mktemp -d)
  mkfifo "$pipe_dir/number"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$pipe_dir/number" >/dev/null 2>&1 &
  XVFB_PID=$!
  # Xvfb writes the number once it listens; if it fails, the pipe closes empty.
  read -r number <"$pipe_dir/number" || number=
  rm -rf "$pipe_dir"
  if [ -z "$number" ]; then
    echo "could not start Xvfb with a screen of $screen" >&2
    XVFB_PID=
    return 1
  fi
  export DISPLAY=":$number"
}

stop_display() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

save_window_shot() {
  for _ in $(seq 100); do
    import -window root -crop "$1" +repage "$2"
    [ "$(identify -format %k "$2")" -gt 1000 ] && return 0
    sleep 0.1
  done
}

wait_for_window() {
  pid=$1
  limit=$2
  shift 2
  start=$(date +%s)
  told=""
  WINDOW_GEOMETRY=""
  while :; do
    WINDOW_GEOMETRY=$("$@" 2>/dev/null || true)
    [ -n "$WINDOW_GEOMETRY" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" 2>/dev/null || status=$?
      echo "The program ended (exit status $status) without showing its window." >&2
      return 1
    fi
    waited=$(($(date +%s) - start))
    if [ "$waited" -ge "$limit" ]; then
      echo "The window did not appear within $limit s, though the program was still running." >&2
      return 1
    fi
    if [ -z "$told" ] && [ "$waited" -ge 10 ]; then
      echo "Waiting for the window while the program starts (at most $limit s) ..." >&2
      told=yes
    fi
    sleep 0.1
  done
}
