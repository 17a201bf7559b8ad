#!/usr/bin/env bash
# Every C++ file of the project in the style of the root .clang-format, as
# Debian 12's clang-format (version 14) writes it.
#   scripts/format.sh          lists the files it would change and fails
#   scripts/format.sh --fix    formats them in place
# It reads the files git tracks (git add a new file first). The test command
# runs the check before it builds, so a style slip fails in seconds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
  echo "format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# The files git tracks, so that build folders, an IDE's files or a scratch copy
# inside the checkout are never read (a new file counts once it is added).
# Outside a git checkout (an unpacked archive), every file but the build
# folders and the data tree.
if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$(pwd -P)" ]; then
  mapfile -d '' -t tracked < <(git ls-files -z -- '*.cpp' '*.h' ':!:dats')
  files=()
  for f in ${tracked[@]+"${tracked[@]}"}; do
    [ -f "$f" ] && files+=("$f")  # a deletion not yet committed
  done
else
  mapfile -t files < <(find . \( -path './build*' -o -path ./.git -o -path ./dats \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ ${#files[@]} -gt 0 ] || exit 0
if [ "${1:-}" = --fix ]; then
  "$FORMAT" -i --style=file "${files[@]}"
  exit
fi
if ! out=$("$FORMAT" --dry-run --Werror --style=file "${files[@]}" 2>&1); then
  echo "format: these files are not in the project's style (.clang-format):" >&2
  grep -oE '^[^:]+\.(cpp|h):' <<<"$out" | sort -u | sed 's/:$//; s/^/  /' >&2
  echo "format: mend them with: bash scripts/format.sh --fix" >&2
  exit 1
fi
