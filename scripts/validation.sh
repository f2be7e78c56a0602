#!/usr/bin/env bash
# Writes docs/validation.md from the real programs: for each condition of the peer figures
# (data/peer-spekpy-2.5.3.tsv) a fresh working folder, orvane-prepare, Orvane-Calc and orvane-export;
# for each angle and filtration of the peer outputs (data/peer-spekpy-2.5.3-output.tsv) orvane-series with
# each emission model, calibrated once with the peer's output at 80 kV, 16°, 2.5 mm Al; then orvane-validation-page puts
# Orvane's figures beside the peer's, and both emission models beside measured beams and the peer's
# qualities and heel (data/measured-beams-ptb.tsv, data/peer-spekpy-2.5.3-rqr.tsv and -heel.tsv), and
# orvane-fit-validation fits the tube to PTB's measured beams and to the peer's heel profiles.
#   scripts/validation.sh [--check] [BUILD-FOLDER]
# With --check the page is written to a temporary file and compared with the committed one; the exit
# status is 1 when they differ. BUILD-FOLDER defaults to build/.
set -euo pipefail
# The page is in English and reads the exports' English "#" lines.
export ORVANE_LANGUAGE=en
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
peer=$root/data/peer-spekpy-2.5.3.tsv
peerOutput=$root/data/peer-spekpy-2.5.3-output.tsv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first row of each condition: name, kV, angle, inherent mm Al, added mm Al, added mm Cu.
awk -F'\t' '!/^#/ && $1 != "condition" && !seen[$1]++ { print $1, $2, $3, $4, $5, $6 }' "$peer" |
  while read -r name kv angle inherent al cu; do
    mkdir "$work/$name"
    cp "$root/data/MUs-OV.dat" "$work/$name/"
    (
      cd "$work/$name"
      "$build/programs/orvane-prepare/orvane-prepare" "$kv" "$angle" "$inherent" "$al" "$cu" > /dev/null
      echo | "$build/programs/orvane-calc/Orvane-Calc" > /dev/null
      "$build/programs/orvane-export/orvane-export" --field field.csv > /dev/null 2>&1
    )
  done

# Absolute output: the peer's 'casim' output at 80 kV, 16°, 2.5 mm Al as the folder's one measurement.
mkdir "$work/output"
cp "$root/data/MUs-OV.dat" "$work/output/"
measured=$(awk -F'\t' '$1 == "casim" && $2 == 16 && $3 == 80 && $4 == "2.5Al" { print $5 }' "$peerOutput")
printf '%s\r\n' "output = $measured uGy/mAs" "distance = 100 cm" "tube_voltage = 80 kV" "target_angle = 16 deg" \
  "inherent_filtration = 2.5 mm Al" "added_aluminium = 0 mm Al" "added_copper = 0 mm Cu" "date = " \
  "source = typical" "note = SpekPy 2.5.3 casim" > "$work/output/Tube_Output.dat"
kvs=$(awk -F'\t' '$1 == "casim" { print $3 }' "$peerOutput" | sort -nu | paste -sd, -)
models=$("$build/validation/orvane-validation-page" --models)
awk -F'\t' '$1 == "casim" && !seen[$2 "-" $4]++ { print $2, $4 }' "$peerOutput" |
  while read -r angle filtration; do
    cu=0
    [ "$filtration" = "2.5Al+0.1Cu" ] && cu=0.1
    (
      cd "$work/output"
      # One table per model: the default model's without a suffix, each other's with its name.
      first=1
      for model in $models; do
        suffix=-$model
        [ $first -eq 1 ] && suffix=
        first=0
        "$build/programs/orvane-series/orvane-series" --model "$model" --kv "$kvs" --angle "$angle" --inherent 2.5 \
          --al 0 --cu "$cu" --output "$angle-$filtration$suffix.csv" 2> /dev/null
      done
    )
  done

"$build/validation/orvane-validation-page" "$peer" "$work" "$peerOutput" "$root/data/MUs-OV.dat" \
  "$root/data/measured-beams-ptb.tsv" "$root/data/peer-spekpy-2.5.3-rqr.tsv" "$root/data/peer-spekpy-2.5.3-heel.tsv" \
  "$work/validation-output.svg" > "$work/validation.md"
# The tube fitted to PTB's measured beams and to the peer's heel profiles, from the fit library.
"$build/validation/orvane-fit-validation" "$root/data/MUs-OV.dat" "$root/data/measured-beams-ptb.tsv" \
  "$root/data/peer-spekpy-2.5.3-heel.tsv" >> "$work/validation.md"
if [ $check -eq 1 ]; then
  status=0
  for page in validation.md validation-output.svg; do
    if ! diff -u "$root/docs/$page" "$work/$page"; then
      echo "docs/$page differs from what the programs give now: run scripts/validation.sh" >&2
      status=1
    fi
  done
  exit $status
else
  cp "$work/validation.md" "$work/validation-output.svg" "$root/docs/"
  echo "Wrote docs/validation.md and docs/validation-output.svg"
fi
