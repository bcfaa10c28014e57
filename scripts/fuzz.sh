#!/usr/bin/env bash
# Fuzzes every target in fuzz/ for a time budget with libFuzzer, the libraries they call
# instrumented too (coverage, AddressSanitizer, UndefinedBehaviorSanitizer). Fails on any finding:
# a crash, a sanitizer report, a leak, a time-out or running out of memory. Helpers that a target
# runs as processes of their own (the Access reader kestro-mdb) are instrumented as well; the
# report of one that failed is passed on into the target's log, and any sanitizer report in a log
# is a finding even when the target itself went on.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 60 s per target, every target)
# Environment: KESTRO_FUZZ_JOBS targets at a time (default: half the processors, at least 1),
#              KESTRO_FUZZ_BUILD the build folder (default build-fuzz).
# Each target starts from its seed corpus fuzz/corpus/<target> (read only); what it finds new is
# kept in BUILD/corpus/<target>, a finding in BUILD/findings/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${KESTRO_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${KESTRO_FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
[ "$jobs" -ge 1 ] || jobs=1
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in "$root"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
  done
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRO_FUZZ=ON -DKESTRO_GUI=OFF -DKESTRO_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${KESTRO_JOBS:-$(nproc)}" --target kestro-mdb "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t="$1" log="$build/logs/$1.log"
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  # -timeout: one input that takes longer is a finding (a reader that hangs);
  # -rss_limit_mb: one that needs more memory is a finding (an unbounded allocation).
  local sanitizer='ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer'
  if "$build/bin/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
       "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$log" 2>&1 &&
     ! grep -qE "$sanitizer" "$log"; then
    local cov
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)"
    echo "ok       $t (${cov:-cov: ?}, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo ?) runs)"
  else
    echo "FINDING  $t: see $log and $build/findings/$t/"
    grep -m1 -E "$sanitizer|ERROR:|==[0-9]+==" "$log" || tail -3 "$log"
    return 1
  fi
}

failed=0
running=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=("$!")
  names+=("$t")
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
    running=$((running - 1))
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || failed=1
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found problems" >&2
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, no findings"
