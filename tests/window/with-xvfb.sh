#!/bin/sh
# Runs a command on a private Xvfb server: the first free display from the
# number given, waiting until the server's socket is there and its lock
# file names this server before starting the command (another run that
# took the same number at the same instant owns the socket, and this
# server ends). The server never resets: by default an X server resets when
# its last client leaves and turns connections away meanwhile, which a
# program that connects, disconnects and connects again runs into.
# Usage: with-xvfb.sh FIRST_DISPLAY COMMAND [ARGS...]
n=$1
shift
tries=0
while :; do
    while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pid=$!
    ours() {
        [ -S "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ] &&
            kill -0 "$pid" 2>/dev/null
    }
    waited=0
    while ! ours && kill -0 "$pid" 2>/dev/null && [ $waited -lt 200 ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    if ours; then
        break
    fi
    # Another server took the number first: try the next one.
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    tries=$((tries + 1))
    [ $tries -ge 20 ] && { echo "with-xvfb: no X server came up" >&2; exit 1; }
    n=$((n + 1))
done
DISPLAY=":$n" "$@"
rc=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $rc
