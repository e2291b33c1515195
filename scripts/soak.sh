#!/usr/bin/env bash
# The soak: one member's main client under steady traffic (presence questions, a search
# every five seconds, chat both ways every 1.5 s) for a number of minutes (60 by default),
# its resident memory printed every 30 s and judged flat or growing after warm-up. Builds
# the release build (build/, or $VORNASIL_LOAD_BUILD) and runs the test; exits non-zero
# when traffic was lost or the memory grew. Needs root. See docs/load.md.
#   scripts/soak.sh [minutes]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNASIL_LOAD_BUILD:-$top/build}
minutes=${1:-60}
# A fresh machine gets what the build needs and the whole build; afterwards only the test
# and the programs it runs are brought up to date.
if [ ! -f "$build/build.ninja" ]; then
  "$top/scripts/setup.sh" "$build" -DVORNASIL_SANITIZE=OFF >/dev/null
else
  cmake -S "$top" -B "$build" -DVORNASIL_SANITIZE=OFF >/dev/null
fi
ninja -C "$build" test_load >/dev/null
export QT_QPA_PLATFORM=offscreen
export VORNASIL_SOAK_SECONDS=$((minutes * 60)) VORNASIL_SOAK_SAMPLE_SECONDS=${VORNASIL_SOAK_SAMPLE_SECONDS:-30}
echo "soak: $minutes minutes on $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$build/bin/test_load" --gtest_filter='LoadProcess.Soak*' | tee "$out" || status=$?
grep -q 'resident memory of the main client .*: flat$' "$out" || status=1
grep -q ': growing$' "$out" && status=1
exit "$status"
