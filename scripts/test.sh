#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test without a display. Each test has one of three labels: "in-process"
# (`ctest -L in-process` in build-test runs the quick ones), "process" (`ctest -L '^process$'`
# the built programs) and "fuzz" (`ctest -L fuzz` the short runs of the fuzz targets).
# Warnings are errors here, and in a release build of the programs made beside it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-test
# -O1 and line tables only: the sanitizers' own advice, and a third less compile time than
# -O2 -g on CI's two cores, with file and line still in every report.
"$top/scripts/setup.sh" "$build" -DVORNASIL_SANITIZE=ON -DVORNASIL_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
# The run command's flavour (RelWithDebInfo, -O2) meets warnings the -O1 build never sees,
# most of them in the layer's string and file code: the layer and the common routines are
# built that way too, warnings as errors (a minute and a half on two cores; the whole
# release build, four minutes, would take CI past its time). A failure here fails the run
# after the tests have run.
release_status=0
VORNASIL_TARGETS="platform platform_main common" \
  "$top/scripts/setup.sh" "$top/build-rel" -DVORNASIL_WERROR=ON -DVORNASIL_TESTS=OFF -DVORNASIL_BENCH=OFF ||
  release_status=$?
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
status=0
mkdir -p Testing
ctest --output-on-failure -j "$(nproc)" --timeout 300 | tee Testing/ctest-output.txt || status=$?
# The slowest tests, then ctest's own summary again, so that it still closes the output.
echo
echo "Slowest tests:"
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 s  \1/p' Testing/ctest-output.txt |
  sort -rn | head -10 | sed 's/^/  /' || true
echo
sed -n '/tests passed, /,$p' Testing/ctest-output.txt
if [ "$release_status" -ne 0 ]; then
  echo "test.sh: the release build (build-rel, warnings as errors) failed" >&2
  [ "$status" -ne 0 ] || status=$release_status
fi
exit "$status"
