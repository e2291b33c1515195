#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 and builds into build/ (or $1).
# Safe to run again: it installs only what is missing and builds incrementally.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libgtest-dev
          libbenchmark-dev fonts-wqy-microhei fonts-arphic-uming qt6-translations-l10n libasound2-dev python3
          qt6-webengine-dev xdg-utils libxcb1-dev
          clang xvfb openbox xdotool x11-utils xauth iproute2 ${VORNASIL_EXTRA_PACKAGES:-})
# The last line is the test command's (its run has no network of its own): clang compiles
# the shared routines as the fuzz build does; the desktop tests watch the keyboard focus
# under a real X server and window manager, and the run command's test gives its display a
# cookie and looks at its sockets (ss) as the run command does.
# One query for them all: a second run command starts within seconds.
# shellcheck source=packages.sh
. "$top/scripts/packages.sh"
install_missing "${packages[@]}"

# The real flash player, Ruffle's web player from the npm registry, into a folder outside the
# repository that the flash control finds (VORNASIL_RUFFLE_DIR moves it at run time). Without
# it the control is its stand-in, so a failed download only warns.
ruffle_version=0.6.0
ruffle_prefix=${VORNASIL_RUFFLE_PREFIX:-/opt/vornasil/ruffle}
if [ ! -f "$ruffle_prefix/node_modules/@ruffle-rs/ruffle/ruffle.js" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  command -v npm >/dev/null || install_missing npm
  $sudo mkdir -p "$ruffle_prefix" || step_failed "mkdir $ruffle_prefix" $?
  $sudo npm install --prefix "$ruffle_prefix" --no-audit --no-fund --silent "@ruffle-rs/ruffle@$ruffle_version" ||
    echo "setup: Ruffle could not be installed; the flash control uses its stand-in" >&2
fi

# The fuzz command installs through here and builds on its own.
[ -n "${VORNASIL_INSTALL_ONLY:-}" ] && exit 0

# A build folder made before is configured again only when options are given: ninja itself
# configures again when a build file changed. VORNASIL_TARGETS names what to build (all by
# default); the run command builds only the programs that run.
if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  status=0
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNASIL_RUFFLE_DIR="$ruffle_prefix/node_modules/@ruffle-rs/ruffle" "$@" >/dev/null || status=$?
  [ "$status" -eq 0 ] || step_failed "cmake (configuring $build)" "$status" "its messages are above"
fi
read -r -a targets <<<"${VORNASIL_TARGETS:-}"
status=0
ninja -C "$build" "${targets[@]}" || status=$?
[ "$status" -eq 0 ] || step_failed "ninja (building in $build)" "$status" "the compiler's messages are above"
