#!/usr/bin/env bash
# The bounded soak of CI: checked matches of every pair of levels (some with
# jokers), random input, the fairness check; with a second argument "short",
# only the few matches a sanitizer build can afford. Stops at the first broken
# invariant, which prints its seed and the command that replays it.
set -euo pipefail
sim="$1/tools/velantra-sim"
jobs="$(nproc)"
if [ "${2:-}" = short ]; then
    "$sim" --all-levels --matches 2 --check --seed 4 --jobs "$jobs" >/dev/null
    exit 0
fi
"$sim" --all-levels --matches 50 --check --seed 1 --jobs "$jobs" >/dev/null
"$sim" --all-levels --matches 2 --check --jokers --seed 2 --jobs "$jobs" >/dev/null
"$sim" --monkey 200000 --seed 3 --cpu-level 4
"$sim" --fairness 1000 --seed 5
# The Master opponent on the table: checked matches on both sides, and its positions.
"$sim" --cpu-level master --matches 10 --check --seed 6 --jobs "$jobs" >/dev/null
"$sim" --human master --cpu-level 4 --matches 10 --check --seed 7 --jobs "$jobs" >/dev/null
"$sim" --fairness 300 --cpu-level master --seed 8
