#!/usr/bin/env bash
# Every C++ file of the project in the style of the root .clang-format, as
# Debian 12's clang-format (version 14) writes it.
#   scripts/format.sh          lists the files it would change and fails
#   scripts/format.sh --fix    formats them in place
# The test command runs the check, so a newcomer's editor makes clean diffs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
  echo "format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(find . \( -path './build*' -o -path ./.git -o -path ./dats \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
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
