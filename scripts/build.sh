#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info), then the browser build into build-web/
# (scripts/build-web.sh), which the browser test plays. Extra arguments go to the first cmake.
# COILIX_JOBS caps the compile jobs where several builds share one machine; COILIX_WEB=0 leaves the browser
# build out (its test is then skipped, but under CI=true).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOILIX_WERROR="$werror" "$@" >/dev/null
cmake --build "$root/build" --parallel "${COILIX_JOBS:-$(nproc)}"
if [ "${COILIX_WEB:-1}" != 0 ]; then
  "$root/scripts/build-web.sh"
fi
