#!/usr/bin/env bash
# Orvane in the browser: the calculation module built to WebAssembly twice (one thread for any static
# host, the engine's helper threads for a cross-origin isolated page) and the page assembled in
# build/web/, then served on 127.0.0.1 with the isolation headers.
#   scripts/web.sh [PORT]     build, then serve (default port 8000; 0 picks a free one) and print the address
#   scripts/web.sh build      only build
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its JavaScript packages (acorn) there under a newer node.
export NODE_PATH=/usr/share/nodejs
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
site=build/web

build() {
  if ! command -v emcc > /dev/null || ! command -v npm > /dev/null; then
    echo "scripts/web.sh: emscripten and npm are needed; run scripts/setup.sh first" >&2
    exit 1
  fi
  # The locked packages: the plotting library the page ships (and the test driver).
  if [ ! -e web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
  fi
  local jobs
  jobs="$(nproc)"
  for variant in single threads; do
    local threads=OFF
    [ "$variant" = threads ] && threads=ON
    if [ ! -e "build/web-wasm/$variant/build.ninja" ]; then
      emcmake cmake -S web -B "build/web-wasm/$variant" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DORVANE_WEB_THREADS="$threads" > /dev/null
    fi
    cmake --build "build/web-wasm/$variant" -j"$jobs"
  done
  rm -rf "$site.new"
  mkdir -p "$site.new/vendor" "$site.new/docs"
  cp -r web/page/. "$site.new/"
  cp build/web-wasm/single/orvane-single.{js,wasm} "$site.new/"
  cp build/web-wasm/threads/orvane-threads.{js,wasm,worker.js} "$site.new/"
  cp web/node_modules/uplot/dist/uPlot.iife.min.js web/node_modules/uplot/dist/uPlot.min.css "$site.new/vendor/"
  cp web/node_modules/uplot/LICENSE "$site.new/vendor/uPlot.LICENSE"
  cp docs/validation.md docs/validation-output.svg "$site.new/docs/"
  rm -rf "$site"
  mv "$site.new" "$site"
  echo "scripts/web.sh: the page is in $site/"
}

case "${1:-}" in
  build)
    build
    ;;
  "" | [0-9]*)
    build
    exec python3 web/orvane-web --root "$site" --port "${1:-8000}" --no-browser
    ;;
  *)
    echo "usage: scripts/web.sh [build | PORT]" >&2
    exit 2
    ;;
esac
