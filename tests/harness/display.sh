# Sourced: a virtual X display of the caller's own.
#
# start_display SCREEN FIRST LAST [XVFB_OPTION...]
#   Starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) on the first
#   free display number from FIRST to LAST, and once its socket is there sets
#   DISPLAY and XVFB_PID. Callers that may run at the same time use ranges of
#   their own; a number another caller took in the meantime is passed over.
# stop_display
#   Ends that Xvfb, if one was started.
# save_window_shot GEOMETRY FILE
#   Saves the part GEOMETRY (WxH+X+Y) of the display as a PNG once the
#   window's cover has been painted: the capture holds more than 1,000
#   colours, which the buttons and the frame alone never reach. Waits up to
#   10 s, then saves what there is.

start_display() {
  screen=$1 first=$2 last=$3
  shift 3
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp "$@" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  done
  echo "could not start Xvfb with a screen of $screen" >&2
  return 1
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
