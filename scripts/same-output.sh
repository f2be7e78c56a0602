#!/usr/bin/env bash
# Compares, byte for byte, what two builds of Orvane write for the same inputs: a change meant to keep
# every result (a refactoring) must leave all of them as they were.
#   scripts/same-output.sh BEFORE-BUILD AFTER-BUILD
# Each build folder must hold the programs (Orvane-Calc, orvane-prepare, orvane-export, orvane-series,
# orvane-fit), the Python module and the validation programs, built from its own source tree (the
# folder's parent, whose scripts/validation.sh makes that tree's validation page). For each emission
# model (those the later build lists) and each condition below, in Japanese and English:
#  - orvane-prepare and Orvane-Calc in a fresh folder: B_SPCTL.dat, B2F.dat, Spectrum_Model.dat,
#    Beam_Axis.dat, Result.dat and the two programs' standard output;
#  - orvane-export: the field, profile and spectrum CSV and the report's text (the PDF's text layer);
#  - orvane-series across the voltages with and without a measured output;
#  - orvane-fit: HVLs, outputs and a heel profile, its printed fit and its CSV;
#  - Python: the field's arrays (raw bytes), the point spectrum's, the series' and the fit's text;
# then each tree's validation page and its plot, checked against the committed ones (scripts/validation.sh
# --check).
# Exit status 0 when everything is the same; the differing files are listed otherwise.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BEFORE-BUILD AFTER-BUILD" >&2
  exit 2
fi
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# The models of the later build's table, which the earlier one must know too.
mapfile -t models < <("$after/validation/orvane-validation-page" --models)
# name and the arguments of orvane-prepare (kV, angle, inherent mm Al, added mm Al, added mm Cu)
conditions=(
  "defaults|"
  "148kv-10deg-cu|148 10 2.5 1.0 0.2"
  "40kv|40"
  "odd-decimals|87.35 13.7 2.15 0.35 0.07"
)

# Everything one build writes, under $work/<label>.
run_build() {
  local build=$1 out=$work/$2
  local prepare=$build/programs/orvane-prepare/orvane-prepare calc=$build/programs/orvane-calc/Orvane-Calc
  local export=$build/programs/orvane-export/orvane-export series=$build/programs/orvane-series/orvane-series
  local fit=$build/programs/orvane-fit/orvane-fit
  mkdir -p "$out"
  printf '%s\n' "position_cm,relative_air_kerma" "-12,1.06" "-6,1.03" "0,1" "6,0.95" "12,0.86" > "$work/heel.csv"
  for language in ja en; do
    export ORVANE_LANGUAGE=$language
    for model in "${models[@]}"; do
      for entry in "${conditions[@]}"; do
        local name=${entry%%|*} args=${entry#*|}
        local dir=$out/$language-$model-$name
        mkdir -p "$dir"
        cp "$root/data/MUs-OV.dat" "$dir/"
        # shellcheck disable=SC2086
        (cd "$dir" && "$prepare" --model "$model" $args > prepare.out 2>&1 &&
          echo | "$calc" > calc.out 2>&1 &&
          "$export" --field field.csv --profile profile.csv --spectrum spectrum.csv --report report.pdf \
            > export.out 2>&1 &&
          pdftotext -raw report.pdf report.txt && rm report.pdf)
        local angle=16 al=1.0 cu=0
        [ "$name" = 148kv-10deg-cu ] && angle=10 cu=0.2
        [ "$name" = odd-decimals ] && angle=13.7 al=0.35 cu=0.07
        (cd "$dir" &&
          "$series" --model "$model" --kv 40:148:9 --angle $angle --al $al --cu $cu --output series.csv &&
          "$series" --model "$model" --kv 60,87.35,120 --angle $angle --al $al --cu $cu --measured 80:41.5 \
            --output series-measured.csv) > /dev/null 2>&1
      done
      local fitDir=$out/$language-$model-fit
      mkdir -p "$fitDir"
      cp "$root/data/MUs-OV.dat" "$fitDir/"
      (cd "$fitDir" &&
        "$fit" --model "$model" --hvl 60:2.3 --hvl 80:3.0 --hvl 100:3.9:1 --hvl 120:4.6 --measured 80:40.5 \
          --measured 100:62:90 --heel "$work/heel.csv" --heel-kv 80 --date 2026-01-02 --output fit.csv \
          > fit.out 2>&1 || true)
    done
    # The messages name the folder, and the report the documentation of its source tree.
    find "$out" \( -name '*.out' -o -name report.txt \) -exec sed -i -e "s|$out|WORK|g" \
      -e "s|$(dirname "$build")|TREE|g" {} +
    PYTHONPATH=$build/python PYTHONDONTWRITEBYTECODE=1 "${PYTHON:-/usr/bin/python3}" - "$out/$language-python" "${models[@]}" <<'EOF'
import os, sys
import orvane
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def save(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else str(data).encode())
for model in sys.argv[2:]:
    for name, c in {"defaults": (), "148kv": (148, 10, 2.5, 1.0, 0.2), "40kv": (40,),
                    "odd": (87.35, 13.7, 2.15, 0.35, 0.07)}.items():
        f = orvane.field(*c, model=model)
        save(f"{model}-{name}-field", b"".join(getattr(f, a).tobytes() for a in (
            "x_mm", "y_mm", "photon_fluence", "energy_fluence", "air_kerma", "hvl_rel", "hvl_mm"))
             + repr((f.axis_hvl_mm, f.conditions)).encode())
        s = orvane.spectrum(*c, x_mm=-73.5, y_mm=21.0, model=model)
        save(f"{model}-{name}-spectrum", b"".join(
            v.tobytes() if hasattr(v, "tobytes") else repr(v).encode()
            for v in (getattr(s, a) for a in dir(s) if not a.startswith("_"))))
    s = orvane.series(kv=[40, 63.5, 100, 148], angle=12, cu_mm=0.1, measured=(80, 40.0), model=model)
    save(f"{model}-series", b"".join(getattr(s, a).tobytes() for a in (
        "kv", "hvl1_mm_al", "hvl2_mm_al", "homogeneity", "mean_energy_keV", "output_uGy_per_mAs",
        "kerma_anode_over_cathode")))
    fit = orvane.fit(hvl=[(60, 2.3), (80, 3.0), (100, 3.9, 1), (120, 4.6)], measured=[(80, 40.5)],
                     heel=[(-12, 1.06), (-6, 1.03), (0, 1), (6, 0.95), (12, 0.86)], heel_kv=80, model=model,
                     date="2026-01-02")
    save(f"{model}-fit", fit.words + fit.csv + fit.report)
EOF
  done
}

run_build "$before" before
run_build "$after" after
status=0
if ! diff -r -q "$work/before" "$work/after"; then
  echo "The two builds write different files (listed above)." >&2
  status=1
fi
# The same inputs must have been compared at all: every folder holds its results.
files=$(find "$work/after" -type f | wc -l)
results=$(find "$work/after" -name Result.dat | wc -l)
echo "Compared $files files of each build ($results runs of Orvane-Calc)."
for build in "$before" "$after"; do
  tree=$(dirname "$build")
  if ! bash "$tree/scripts/validation.sh" --check "$build" > "$work/validation.out" 2>&1; then
    echo "The validation page of $tree differs from its committed one:" >&2
    head -40 "$work/validation.out" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "Same output: every file, CSV, report text, Python array and the validation page."
exit $status
