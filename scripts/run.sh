#!/usr/bin/env bash
# Sets up, builds, seeds the working data folder and starts VALDRO.
# The working data folder (default ~/valdro) holds dats/; shipped files are
# copied in only where the user has no file of that name yet.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
WORK="${VALDRO_HOME:-$HOME/valdro}"
mkdir -p "$WORK/dats"
cp -r -n "$ROOT/dats/." "$WORK/dats/"
cd "$WORK"
exec "$BUILD_DIR/valdro"
