#!/usr/bin/env bash
# The black-box hostile-datagram run at full size: signs a real main client in against the
# stand-in and sends it COUNT hostile datagrams (50,000 by default) from a stranger's
# address, from the member's own machine and from the server's address and ports, with
# the sanitizers on (the same build as scripts/test.sh, build-test/). CI runs the same
# test with 3000 datagrams.
#   scripts/hostile.sh                 50,000 datagrams
#   scripts/hostile.sh COUNT [SEED]    COUNT datagrams, the mutator seeded with SEED
# VORNASIL_HOSTILE_BUILD names another build folder (for example a release build, for
# memory figures without the sanitizers' own). Prints the figures of each phase; fails
# when the test does. Needs root (the programs' UDP ports).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNASIL_HOSTILE_BUILD:-$top/build-test}
count=${1:-50000}
seed=${2:-1717}

if [ -z "${VORNASIL_HOSTILE_BUILD:-}" ]; then
  "$top/scripts/setup.sh" "$build" -DVORNASIL_SANITIZE=ON -DVORNASIL_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
else
  ninja -C "$build" test_hostile
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export VORNASIL_HOSTILE_COUNT=$count VORNASIL_HOSTILE_SEED=$seed
exec "$build/bin/test_hostile" --gtest_filter='HostileProcess.*'
