#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info). Extra arguments go to cmake.
# COILIX_JOBS caps the compile jobs where several builds share one machine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOILIX_WERROR="$werror" "$@" >/dev/null
cmake --build "$root/build" --parallel "${COILIX_JOBS:-$(nproc)}"
