#!/usr/bin/env bash
# The soak run: builds coilix with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and
# lets its soak player play LEVELS levels (default 2000) in the real game on a new saves directory, with
# random taps, boosters, continues, pauses, restarts and trips to the menu mixed in (docs/reliability.md).
#   scripts/soak.sh [LEVELS] [SEED] [START]  e.g. scripts/soak.sh 2000, or scripts/soak.sh 250 2 1001
# START, when given, is the level the new player jumps to once the first start has settled (--level).
# Any sanitizer report stops the game and fails the run; so do live objects or heap growing between the
# first and the last levels beyond the stated bounds. The run is bounded by COILIX_SOAK_MINUTES (default
# 150); the output ends with the game's summary and the wall time. COILIX_JOBS caps the compile jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels="${1:-2000}"
seed="${2:-1}"
start_level=()
[ -n "${3:-}" ] && start_level=(--level "$3")
out="$root/build-sanitize"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOILIX_SANITIZE=ON \
  -DCOILIX_TESTS=OFF -DCOILIX_BENCH=OFF -DCOILIX_WERROR=OFF >/dev/null
cmake --build "$out" --target coilix --parallel "${COILIX_JOBS:-$(nproc)}" >/dev/null

saves="$(mktemp -d "${TMPDIR:-/tmp}/coilix-soak.XXXXXX")"
trap 'rm -rf "$saves"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
start=$SECONDS
status=0
timeout --signal=TERM --kill-after=60 "$((${COILIX_SOAK_MINUTES:-150} * 60))" \
  "$out/src/app/coilix" --headless --data-dir "$saves" --seed "$seed" "${start_level[@]}" --soak "$levels" || status=$?
echo "soak: $levels levels, seed $seed: $((SECONDS - start)) s of wall time, exit status $status"
exit "$status"
