#!/usr/bin/env bash
# Sets up, builds the program, seeds the working data folder and starts VALDRO.
# The working data folder (default ~/valdro) holds dats/; shipped files are
# copied in only where the user has no file of that name yet.
# VALDRO is a desktop program: it needs a desktop session (X11 or Wayland).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "VALDRO needs a desktop session: no display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi

# Whether the X display named in $1 answers. With the X tools at hand they
# ask the server; without them the display's socket (local) or port (remote)
# must take a connection.
x_display_answers() {
  local display="$1"
  if command -v xdpyinfo >/dev/null 2>&1; then
    timeout 10 xdpyinfo -display "$display" >/dev/null 2>&1
    return
  fi
  local host="${display%%:*}" number="${display#*:}"
  number="${number%%.*}"
  [[ "$number" =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ]
  else
    timeout 10 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
  fi
}

wayland_display_answers() {
  local socket="$WAYLAND_DISPLAY"
  [ "${socket#/}" != "$socket" ] || socket="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket"
  [ -S "$socket" ]
}

# Before anything is built: a desktop the program cannot reach would only
# end in the platform's own abort after a long build. A platform chosen by
# name other than the desktop ones (offscreen, vnc, ...) needs no desktop.
case "${QT_QPA_PLATFORM:-}" in
  ""|xcb*|wayland*)
    reached=""
    if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != xcb ] && wayland_display_answers; then
      reached=wayland
    elif [ -n "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != wayland ] && x_display_answers "$DISPLAY"; then
      reached=x11
    fi
    if [ -z "$reached" ]; then
      echo "VALDRO needs a desktop session: no desktop could be reached" \
           "(DISPLAY='${DISPLAY:-}', WAYLAND_DISPLAY='${WAYLAND_DISPLAY:-}')." >&2
      echo "Start VALDRO from inside a running desktop session, or set DISPLAY to a display that is running." >&2
      exit 1
    fi
    ;;
esac
# Only the program is built, in a build folder of its own (RUN_BUILD_DIR,
# default build-run/). A compiler warning stays a warning here (the test
# command, in build/, refuses it): a newer compiler's new warning does not
# keep the program from starting. The flag is part of every compile line,
# so one folder for both commands would rebuild the whole tree at each
# switch between them; with a folder each, a switch rebuilds nothing that
# did not change.
BUILD_DIR="${RUN_BUILD_DIR:-$ROOT/build-run}"
BUILD_TARGET=valdro
CMAKE_ARGS=(-DVALDRO_WERROR=OFF)
source "$ROOT/scripts/setup.sh"
WORK="${VALDRO_HOME:-$HOME/valdro}"
mkdir -p "$WORK/dats"
cp -r -n "$ROOT/dats/." "$WORK/dats/"
cd "$WORK"
exec "$BUILD_DIR/valdro"
