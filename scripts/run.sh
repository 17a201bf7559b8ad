#!/usr/bin/env bash
# Sets up, builds, seeds the working data folder and starts VALDRO.
# The working data folder (default ~/valdro) holds dats/; shipped files are
# copied in only where the user has no file of that name yet.
# VALDRO is a desktop program: it needs a desktop session (X11 or Wayland).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "VALDRO needs a desktop session: no display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi
source "$ROOT/scripts/setup.sh"
WORK="${VALDRO_HOME:-$HOME/valdro}"
mkdir -p "$WORK/dats"
cp -r -n "$ROOT/dats/." "$WORK/dats/"
cd "$WORK"
exec "$BUILD_DIR/valdro"
