#!/usr/bin/env bash
# Builds the release build, the page (build/web) and the Debian packages build/orvane_<version>_amd64.deb
# (the programs and the page) and build/python3-orvane_<version>_amd64.deb (the Python module). Runs as a
# user once the build packages are installed (scripts/setup.sh, as root, installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_GUI=ON
cmake --build build -j"$(nproc)"
bash scripts/web.sh build  # the page, which the package installs beside orvane-web
(cd build && cpack -G DEB -B "$PWD/_packages" > /dev/null)
rm -f build/orvane_*.deb build/python3-orvane_*.deb
mv build/_packages/*.deb build/
rm -rf build/_packages
ls -1 build/*.deb
