#!/usr/bin/env bash
# Writes docs/validation.md from the real programs: for each condition of the peer figures
# (data/peer-spekpy-2.5.3.tsv) a fresh working folder, orvane-prepare, Orvane-Calc and orvane-export,
# then orvane-validation-page puts Orvane's figures beside the peer's.
#   scripts/validation.sh [--check] [BUILD-FOLDER]
# With --check the page is written to a temporary file and compared with the committed one; the exit
# status is 1 when they differ. BUILD-FOLDER defaults to build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
peer=$root/data/peer-spekpy-2.5.3.tsv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first row of each condition: name, kV, angle, inherent mm Al, added mm Al, added mm Cu.
awk -F'\t' '!/^#/ && $1 != "condition" && !seen[$1]++ { print $1, $2, $3, $4, $5, $6 }' "$peer" |
  while read -r name kv angle inherent al cu; do
    mkdir "$work/$name"
    cp "$root/data/MUs-OV.dat" "$work/$name/"
    (
      cd "$work/$name"
      "$build/frontend/model/orvane-prepare" "$kv" "$angle" "$inherent" "$al" "$cu" > /dev/null
      echo | "$build/engine/Orvane-Calc" > /dev/null
      "$build/frontend/report/orvane-export" --field field.csv > /dev/null 2>&1
    )
  done

"$build/tools/orvane-validation-page" "$peer" "$work" > "$work/validation.md"
if [ $check -eq 1 ]; then
  if ! diff -u "$root/docs/validation.md" "$work/validation.md"; then
    echo "docs/validation.md differs from what the programs give now: run scripts/validation.sh" >&2
    exit 1
  fi
else
  cp "$work/validation.md" "$root/docs/validation.md"
  echo "Wrote docs/validation.md"
fi
