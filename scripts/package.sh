#!/usr/bin/env bash
# Builds the release build and the Debian package build/orvane_<version>_amd64.deb. Runs as a user once
# the build packages are installed (scripts/setup.sh, as root, installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_GUI=ON
cmake --build build -j"$(nproc)"
(cd build && cpack -G DEB -B "$PWD/_packages" > /dev/null)
mv build/_packages/orvane_*.deb build/
rm -rf build/_packages
ls -1 build/orvane_*.deb
