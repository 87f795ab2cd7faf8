#!/usr/bin/env bash
# The in-house collector soak: 10,000 events against a collector on 127.0.0.1 that fails 30% of requests,
# the writer SIGKILLed six times along the way and started again; prints lost and counted-twice figures and
# fails when either is above 0. Loopback only, bounded (seconds). See docs/reliability.md.
#   scripts/soak-collector.sh [ROUNDS] [extra collector_soak options]   e.g. scripts/soak-collector.sh 20
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-5}"
shift || true
cmake --build "$root/build" --target collector_soak --parallel "${COILIX_JOBS:-4}" >/dev/null
failed=0
for seed in $(seq 1 "$rounds"); do
  "$root/build/tests/collector_soak" --events 10000 --failure-rate 0.3 --kills 6 --seed "$seed" "$@" || failed=1
done
exit $failed
