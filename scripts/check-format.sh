#!/usr/bin/env bash
# The C++ sources as the tree's .clang-format lays them out.
#   scripts/check-format.sh        names every file that differs, and fails when one does
#   scripts/check-format.sh --fix  formats them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2> /dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
differ="$(clang-format --dry-run "${files[@]}" 2>&1 | { grep ': warning: ' || true; } | cut -d: -f1 | sort -u)"
if [ -n "$differ" ]; then
  echo "check-format: these files are not laid out as .clang-format says (scripts/check-format.sh --fix):" >&2
  printf '  %s\n' $differ >&2
  exit 1
fi
