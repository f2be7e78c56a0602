#!/usr/bin/env bash
# Checks the Debian package without installing it: its file list, the desktop entry and the metainfo,
# and a calculation run from the unpacked package that must give the same Result.dat as the build tree.
#   scripts/check-package.sh [build/orvane_<version>_amd64.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
deb="${1:-$(ls -1 build/orvane_*_amd64.deb | tail -n 1)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $deb: $*" >&2; exit 1; }

id=org.orvane.Orvane
expected=(
  usr/bin/orvane usr/bin/Orvane-Calc usr/bin/orvane-prepare usr/bin/orvane-export usr/bin/orvane-series
  usr/share/orvane/peer-spekpy-2.5.3-output.tsv usr/lib/python3/dist-packages/orvane/__init__.py
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/48x48/apps/$id.png" "usr/share/icons/hicolor/128x128/apps/$id.png"
  "usr/share/icons/hicolor/256x256/apps/$id.png" "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/orvane/MUs-OV.dat usr/share/orvane/translations/orvane_en.qm
  usr/share/doc/orvane/validation.md
)
dpkg-deb -c "$deb" > "$work/listing"
awk '{print $NF}' "$work/listing" | sed 's|^\./||' > "$work/files"
for f in "${expected[@]}"; do grep -qx "$f" "$work/files" || fail "$f is missing"; done
grep -q '^-r--r--r-- .* \./usr/share/orvane/MUs-OV.dat$' "$work/listing" || fail "the table is not read-only"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" > "$work/desktop" ||
  { cat "$work/desktop"; fail "desktop-file-validate found errors"; }
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" > "$work/appstream" ||
  { cat "$work/appstream"; fail "appstreamcli found errors"; }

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
calculate "$b/frontend/model/orvane-prepare" "$b/engine/Orvane-Calc" "$b/frontend/report/orvane-export" \
  "$work/built" || fail "the build tree's programs did not calculate"
cmp -s "$work/packaged/Result.dat" "$work/built/Result.dat" || fail "Result.dat differs from the build tree's"
cmp -s "$work/packaged/field.csv" "$work/built/field.csv" || fail "field.csv differs from the build tree's"
echo "check-package: $deb: files, desktop entry, metainfo and a calculation from the package are sound"
