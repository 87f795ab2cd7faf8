#!/usr/bin/env bash
# Configures and builds the browser build into build-web/ with Debian's emscripten: the page, ready to serve,
# in build-web/site/ (index.html, coilix.js, coilix.wasm, coilix.data). Extra arguments go to cmake.
# COILIX_JOBS caps the compile jobs where several builds share one machine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if ! command -v emcmake >/dev/null; then
  echo "coilix: the browser build needs Debian's emscripten (scripts/setup.sh installs it)" >&2
  exit 1
fi
# emscripten's JavaScript optimizer finds acorn among Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Quiet when it configures; the whole of what it said when it does not.
mkdir -p "$root/build-web"
if ! emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCOILIX_WERROR="$werror" "$@" >"$root/build-web/configure.log" 2>&1; then
  cat "$root/build-web/configure.log" >&2
  exit 1
fi
cmake --build "$root/build-web" --parallel "${COILIX_JOBS:-$(nproc)}"
