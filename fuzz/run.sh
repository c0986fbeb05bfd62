#!/usr/bin/env bash
# Runs every fuzz target side by side for a set time: run.sh BUILD SECONDS TARGET...
# Each target starts from its seed corpus (fuzz/corpus/NAME, read only) and
# keeps what it learns in BUILD/corpus/NAME; an input that breaks a property
# is left in BUILD/findings/ and the run fails.
set -u
build=$1 seconds=$2
shift 2
cd "$(dirname "$0")/.."
mkdir -p "$build/findings" "$build/logs"
pids=()
for t in "$@"; do
  if [ ! -x "$build/fuzz_$t" ]; then
    echo "no fuzz target $build/fuzz_$t (make fuzz builds them)" >&2
    exit 2
  fi
done
for t in "$@"; do
  mkdir -p "$build/corpus/$t"
  # The ".FIC" target takes inputs of 200 KB, so that files at the store's
  # capacities (1500 lots, 700 co-owners) are reached.
  max_len=${FUZZ_MAX_LEN:-8192}
  [ "$t" = fic ] && max_len=${FUZZ_MAX_LEN_FIC:-204800}
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 -max_len="$max_len" -use_value_profile=1 \
    -dict="fuzz/dict/$t.dict" -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
    "$build/corpus/$t" "fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=("$!")
done
failed=0
i=0
for t in "$@"; do
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz_$t: FINDING (log $build/logs/$t.log, inputs in $build/findings/)"
    grep -E 'property failed|ERROR: |SUMMARY: |runtime error' "$build/logs/$t.log" | head -20
  fi
  i=$((i + 1))
done
exit $failed
