#!/usr/bin/env bash
# The full load test: many members (50 by default), each a real main client on a loopback
# machine of his own, chatting in pairs through the stand-in for several minutes (300 s by
# default) while the server loses every tenth acknowledgement. Builds the release build
# (build/, or $VORNASIL_LOAD_BUILD) and runs the test; it prints its figures and fails when
# a message was lost or doubled or a presence question went unanswered. Needs root (UDP
# ports below 1024). See docs/load.md.
#   scripts/load.sh [members] [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNASIL_LOAD_BUILD:-$top/build}
members=${1:-${VORNASIL_LOAD_MEMBERS:-50}}
seconds=${2:-${VORNASIL_LOAD_SECONDS:-300}}
# A fresh machine gets what the build needs and the whole build; afterwards only the test
# and the programs it runs are brought up to date.
if [ ! -f "$build/build.ninja" ]; then
  "$top/scripts/setup.sh" "$build" -DVORNASIL_SANITIZE=OFF >/dev/null
else
  cmake -S "$top" -B "$build" -DVORNASIL_SANITIZE=OFF >/dev/null
fi
ninja -C "$build" test_load >/dev/null
export QT_QPA_PLATFORM=offscreen
export VORNASIL_LOAD_MEMBERS=$members VORNASIL_LOAD_SECONDS=$seconds
echo "load: $members members, $seconds s of chat, on $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
exec "$build/bin/test_load" --gtest_filter='LoadProcess.ManyMembers*'
