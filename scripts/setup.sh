#!/usr/bin/env bash
# Installs every Debian 12 package that Orvane needs to build, test and run.
# As root it runs apt-get itself; otherwise it prints the command to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxrl-dev
  fonts-noto-cjk fonts-liberation
  xterm xvfb xauth
  poppler-utils
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  ccache clang-format dpkg-dev fakeroot file desktop-file-utils appstream help2man
  pybind11-dev python3-dev python3-numpy python3-matplotlib
  emscripten chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The page's npm packages as web/package-lock.json pins them (node and npm are the machine's).
npm_packages() {
  local web
  web="$(dirname "$0")/../web"
  if [ ! -e "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "Orvane needs these packages; run as root:"
  echo "  apt-get update && ${cmd[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
"${cmd[@]}"
npm_packages
