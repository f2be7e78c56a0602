#!/usr/bin/env bash
# Checks the Debian packages without installing them: their file lists, the manual's links and pages,
# the desktop entry and the metainfo, the Python module imported from the unpacked tree, and a calculation
# run from the unpacked package that must give the same Result.dat as the build tree.
#   scripts/check-package.sh [build/orvane_<version>_amd64.deb [build/python3-orvane_<version>_amd64.deb]]
set -euo pipefail
cd "$(dirname "$0")/.."
deb="${1:-$(ls -1 build/orvane_*_amd64.deb | tail -n 1)}"
pydeb="${2:-$(ls -1 build/python3-orvane_*_amd64.deb 2> /dev/null | tail -n 1)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $deb: $*" >&2; exit 1; }

id=org.orvane.Orvane
expected=(
  usr/bin/orvane usr/bin/Orvane-Calc usr/bin/orvane-prepare usr/bin/orvane-export usr/bin/orvane-series
  usr/bin/orvane-fit usr/bin/orvane-web
  usr/share/orvane/web/index.html usr/share/orvane/web/orvane-single.wasm usr/share/orvane/web/orvane-threads.wasm
  usr/share/orvane/peer-spekpy-2.5.3-output.tsv
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/48x48/apps/$id.png" "usr/share/icons/hicolor/128x128/apps/$id.png"
  "usr/share/icons/hicolor/256x256/apps/$id.png" "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/orvane/MUs-OV.dat usr/share/orvane/translations/orvane_en.qm
  usr/share/doc/orvane/README.md usr/share/doc/orvane/copyright usr/share/doc/orvane/docs/validation.md
  usr/share/doc/orvane/docs/python.md
)
for command in orvane Orvane-Calc orvane-prepare orvane-export orvane-series orvane-fit orvane-web; do
  expected+=("usr/share/man/man1/$command.1.gz")
done
dpkg-deb -c "$deb" > "$work/listing"
awk '{print $NF}' "$work/listing" | sed 's|^\./||' > "$work/files"
for f in "${expected[@]}"; do grep -qx "$f" "$work/files" || fail "$f is missing"; done
grep -q '^-r--r--r-- .* \./usr/share/orvane/MUs-OV.dat$' "$work/listing" || fail "the table is not read-only"

dpkg-deb -x "$deb" "$work/root"

# The Python module: its own package, which holds no second table, imported from the unpacked tree.
[ -n "$pydeb" ] || fail "there is no python3-orvane package beside it"
dpkg-deb -c "$pydeb" | awk '{print $NF}' | sed 's|^\./||' > "$work/pyfiles"
grep -qx usr/lib/python3/dist-packages/orvane/__init__.py "$work/pyfiles" || fail "$pydeb holds no orvane/__init__.py"
grep -q '^usr/lib/python3/dist-packages/orvane/_orvane.*\.so$' "$work/pyfiles" || fail "$pydeb holds no compiled module"
for typed in _orvane.pyi py.typed; do
  grep -qx "usr/lib/python3/dist-packages/orvane/$typed" "$work/pyfiles" || fail "$pydeb holds no orvane/$typed"
done
grep -q 'MUs-OV.dat' "$work/pyfiles" && fail "$pydeb holds a second attenuation table"
dpkg-deb -f "$pydeb" Depends | grep -q "orvane (= $(dpkg-deb -f "$deb" Version))" || fail "$pydeb does not depend on orvane"
dpkg-deb -x "$pydeb" "$work/root"
(cd "$work" && PYTHONPATH="$work/root/usr/lib/python3/dist-packages" /usr/bin/python3 -c "
import sys, orvane
assert orvane._orvane.__file__.startswith(sys.argv[1]), orvane._orvane.__file__
assert abs(orvane.field(kv=80).air_kerma[75, 75] - 1) < 1e-4
" "$work/root/") || fail "the unpacked Python module does not import or calculate"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" > "$work/desktop" ||
  { cat "$work/desktop"; fail "desktop-file-validate found errors"; }
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" > "$work/appstream" ||
  { cat "$work/appstream"; fail "appstreamcli found errors"; }

# Every relative link of the installed manual leads to an installed file; every manual page reads as one.
while IFS= read -r page; do
  dir="$(dirname "$page")"
  { grep -o '](\([^)#]*\))' "$page" || true; } | sed 's/^](//;s/)$//' | { grep -v '^[a-z]*:' || true; } |
    while IFS= read -r link; do
      [ -e "$dir/$link" ] || { echo "check-package: ${page#"$work/root/"} links to $link, not installed" >&2; exit 1; }
    done || fail "a link of the installed manual is broken"
done < <(find "$work/root/usr/share/doc/orvane" -name '*.md')
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  zcat "$page" | grep -q '^\.SH DESCRIPTION' || fail "${page#"$work/root/"} has no description"
  command -v man > /dev/null || continue
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> "$work/man" > /dev/null || fail "${page#"$work/root/"} does not format"
  if [ -s "$work/man" ]; then cat "$work/man"; fail "${page#"$work/root/"}: man warns"; fi
done

# One calculation with the packaged programs and one with the build tree's, in folders of their own.
version="$(dpkg-deb -f "$deb" Version)"
[ "$("$work/root/usr/bin/orvane" --version)" = "Orvane $version" ] || fail "orvane --version is not $version"
calculate() {  # calculate PREPARE ENGINE EXPORT FOLDER (absolute paths)
  mkdir -p "$4" && cp "$work/root/usr/share/orvane/MUs-OV.dat" "$4/"
  (cd "$4" && "$1" 80 12 2.5 1.0 0.1 > /dev/null && echo | "$2" > /dev/null &&
    QT_QPA_PLATFORM=offscreen "$3" --field field.csv > /dev/null 2>&1)
}
bin="$work/root/usr/bin"
calculate "$bin/orvane-prepare" "$bin/Orvane-Calc" "$bin/orvane-export" "$work/packaged" ||
  fail "the packaged programs did not calculate"
b="$PWD/build"
calculate "$b/programs/orvane-prepare/orvane-prepare" "$b/programs/orvane-calc/Orvane-Calc" \
  "$b/programs/orvane-export/orvane-export" "$work/built" || fail "the build tree's programs did not calculate"
cmp -s "$work/packaged/Result.dat" "$work/built/Result.dat" || fail "Result.dat differs from the build tree's"
cmp -s "$work/packaged/field.csv" "$work/built/field.csv" || fail "field.csv differs from the build tree's"
echo "check-package: $deb, $pydeb: files, manual, desktop entry, metainfo, the Python module and a calculation from the packages are sound"
