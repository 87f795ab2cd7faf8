#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one for SECONDS (default 600).
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 5            (what ./test runs)
#                                                   scripts/fuzz.sh 3600 level_layout
# Each run starts from the seeds in fuzz/corpus/<target>/ plus what earlier runs found (build-fuzz/corpus/);
# a crash leaves its input in build-fuzz/crashes/<target>/ and fails the script. The last lines are one figure
# per target: runs, seconds, new inputs kept. The seeds in the repository are never changed.
# COILIX_FUZZ_PARALLEL runs that many targets at once (default 1); COILIX_JOBS caps the compile jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_layout date_text store_file store_snapshot command_line play_script data_model_record notification_schedule decimal_text analytics_sdk_values remote_value remote_template font_cache collector_answer collector_address collector_queue_file collector_queue_snapshot mediation_script text_typing regular_file stored_keys levels_arguments)
out="$root/build-fuzz"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCOILIX_FUZZ=ON -DCOILIX_TESTS=OFF -DCOILIX_BENCH=OFF -DCOILIX_WERROR=OFF >/dev/null
# Quiet when it builds; the compiler's own words when it does not.
if ! cmake --build "$out" --target fuzz_all --parallel "${COILIX_JOBS:-$(nproc)}" >"$out/build.log" 2>&1; then
  grep -E "error|Error" -A5 "$out/build.log" | head -40 >&2
  echo "fuzz: the fuzz targets do not build with clang 14; the whole log is $out/build.log" >&2
  exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
parallel="${COILIX_FUZZ_PARALLEL:-1}"

# One target's run; its figure goes to build-fuzz/fuzz-<target>.figure, its status is the run's.
fuzz_one() {
  local target="$1" corpus="$out/corpus/$1" crashes="$out/crashes/$1" log="$out/fuzz-$1.log" status=0
  mkdir -p "$corpus" "$crashes"
  "$out/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1100000 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local runs kept
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  kept="$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)"
  if [ "$status" -ne 0 ]; then
    echo "fuzz $target: FAILED (status $status); the input is in $crashes/, the report in $log" >&2
    grep -E "ERROR|runtime error|SUMMARY" "$log" | head -5 >&2 || true
  fi
  echo "fuzz $target: ${runs:-0} runs in ${seconds} s, ${kept:-0} new inputs, $([ "$status" -eq 0 ] && echo 'no fault' || echo FAULT)" \
    >"$out/fuzz-$target.figure"
  return "$status"
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for target in "${targets[@]}"; do
  cat "$out/fuzz-$target.figure"
done
exit "$failed"
