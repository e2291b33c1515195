#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer and the address and undefined-
# behaviour sanitizers into build-fuzz/, and runs each on its corpus, side by side.
#   scripts/fuzz.sh                    every target for 10 seconds
#   scripts/fuzz.sh --seconds N        every target for N seconds
#   scripts/fuzz.sh --runs N           every target for N runs (no time limit), in rounds
#                                      of at most --round R runs (default 2,000,000), each a
#                                      fresh process on the corpus the rounds before grew
#   scripts/fuzz.sh --jobs J           J targets at a time (default: the number of cores)
#   scripts/fuzz.sh --no-build         run what build-fuzz/ holds, as it is
#   scripts/fuzz.sh NAME...            only these targets (fuzz_NAME)
#   VORNASIL_FUZZ_WINDOW_INPUTS=K scripts/fuzz.sh ...   inputs one window serves (default 1000)
#   VORNASIL_FUZZ_FLAGS="-detect_leaks=0" scripts/fuzz.sh ...   further libFuzzer flags
# The seeds are fuzz/corpus/NAME/ (kept in the repository); what a run finds new is kept in
# build-fuzz/corpus/NAME/, a crash's input in build-fuzz/findings/NAME/. Prints one line per
# target (runs, seconds, result) and fails when any target found something.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNASIL_FUZZ_BUILD:-$top/build-fuzz}
seconds=10 runs="" round=2000000 jobs=$(nproc) names=() build_first=1
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --round) round=$2; shift 2 ;;
    --no-build) build_first=""; shift ;;
    *) names+=("${1#fuzz_}"); shift ;;
  esac
done

if [ -n "$build_first" ]; then
  VORNASIL_EXTRA_PACKAGES="clang libclang-rt-14-dev" VORNASIL_INSTALL_ONLY=1 "$top/scripts/setup.sh"
  # shellcheck source=packages.sh
  . "$top/scripts/packages.sh"
  status=0
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVORNASIL_FUZZ=ON >/dev/null || status=$?
  [ "$status" -eq 0 ] || step_failed "cmake (configuring $build)" "$status" "its messages are above"
  ninja -C "$build" fuzz_targets || status=$?
  [ "$status" -eq 0 ] || step_failed "ninja (building the fuzz targets in $build)" "$status" "the compiler's messages are above"
fi

if [ ${#names[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do names+=("$(basename "${t#"$build"/fuzz/fuzz_}")"); done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A window target's window serves this many inputs in a row before a fresh one is made
# (1: a window of its own for each input). The inputs a window served before a finding
# are written beside the finding (history-*).
export VORNASIL_FUZZ_WINDOW_INPUTS=${VORNASIL_FUZZ_WINDOW_INPUTS:-1000}
logs=$build/logs
mkdir -p "$logs"

# One libFuzzer process on the target's corpus with the given limit; its runs on stdout.
run_round() {
  local name=$1 log=$2 corpus=$build/corpus/$1 findings=$build/findings/$1/
  shift 2
  mkdir -p "$corpus" "$findings" "$top/fuzz/corpus/$name"
  # VORNASIL_FUZZ_FLAGS: further libFuzzer flags, such as -detect_leaks=0 for the window
  # targets (the per-input leak scan runs after every input whose memory the toolkit frees
  # later from its event loop, and costs them most of their speed; the exit's check stays).
  # shellcheck disable=SC2086
  VORNASIL_FUZZ_HISTORY=$findings "$build/fuzz/fuzz_$name" "$@" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 ${VORNASIL_FUZZ_FLAGS:-} \
    -artifact_prefix="$findings" "$corpus" "$top/fuzz/corpus/$name" >"$log" 2>&1 || return $?
}

run_one() {
  local name=$1 log=$logs/$1.log start=$SECONDS status=0 total=0
  if [ -z "$runs" ]; then
    run_round "$name" "$log" -max_total_time="$seconds" || status=$?
    total=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  else
    : >"$logs/$name.rounds"
    while [ "$total" -lt "$runs" ]; do
      local this=$((runs - total < round ? runs - total : round)) done_now
      run_round "$name" "$log" -runs="$this" || status=$?
      done_now=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
      [ $status -eq 0 ] && [ -n "$done_now" ] || break
      total=$((total + done_now))
      echo "$(date -u +%FT%TZ) $name +$done_now = $total runs, $((SECONDS - start)) s" >>"$logs/$name.rounds"
    done
  fi
  printf '%-28s %12s runs %6s s  %s\n' "fuzz_$name" "${total:-?}" "$((SECONDS - start))" \
    "$([ $status -eq 0 ] && echo ok || echo "FOUND (exit $status): $log, $build/findings/$name/")"
  return $status
}
export -f run_one run_round
export build top logs seconds runs round

status=0
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} || status=$?
exit $status
