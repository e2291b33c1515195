#!/usr/bin/env bash
# The set-up's install step on a machine that has none of the packages, and its failures:
# dpkg-query, apt-get and sudo are stand-ins on PATH that know no package and record what
# they are asked. Each case: what the stand-ins do, the exit status and what must be said.
#   test_setup.sh SOURCE_ROOT
set -u
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The Ruffle player counts as installed, so that no case reaches npm.
mkdir -p "$work/ruffle/node_modules/@ruffle-rs/ruffle"
touch "$work/ruffle/node_modules/@ruffle-rs/ruffle/ruffle.js"

# stand_ins QUERY_STATUS APT_UPDATE_STATUS APT_INSTALL_STATUS [WHAT_APT_SAYS_ON_INSTALL]
stand_ins() {
  rm -rf "$work/bin"; mkdir -p "$work/bin"; : >"$work/apt.log"
  cat >"$work/bin/dpkg-query" <<EOS
#!/bin/sh
for p in "\$@"; do case "\$p" in -*) ;; *) echo "dpkg-query: no packages found matching \$p" >&2 ;; esac; done
exit $1
EOS
  cat >"$work/bin/apt-get" <<EOS
#!/bin/sh
echo "\$*" >>"$work/apt.log"
case "\$*" in *update*) exit $2 ;; esac
printf '%s\\n' "${4:-}" >&2
exit $3
EOS
  printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
  chmod +x "$work/bin/"*
}

# expect NAME WANT_STATUS PATTERN_OF_OUTPUT PATTERN_OF_APT_LOG ("-": apt-get never asked)
expect() {
  local out status=0 apt_ok
  out=$(PATH="$work/bin:$PATH" VORNASIL_INSTALL_ONLY=1 VORNASIL_RUFFLE_PREFIX="$work/ruffle" \
    "$top/scripts/setup.sh" "$work/build" 2>&1) || status=$?
  if [ "$4" = - ]; then [ ! -s "$work/apt.log" ] && apt_ok=1 || apt_ok=0
  else grep -qE -- "$4" "$work/apt.log" && apt_ok=1 || apt_ok=0; fi
  if [ "$status" -ne "$2" ] || ! grep -qE -- "$3" <<<"$out" || [ "$apt_ok" -eq 0 ]; then
    echo "FAIL $1: exit status $status (wanted $2); output:"
    sed 's/^/  | /' <<<"$out"
    echo "  apt-get was asked:"; sed 's/^/  | /' "$work/apt.log"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

stand_ins 1 0 0
expect "nothing installed: every package is installed" 0 "installing" \
  "install -y -qq --no-install-recommends g\+\+ cmake ninja-build .*qt6-base-dev .*xdg-utils"
stand_ins 2 0 0
expect "a broken package query names itself" 2 "the package query \(dpkg-query\) failed \(exit status 2\)" -
stand_ins 1 100 0
expect "a failed apt-get update names itself" 100 "apt-get update failed \(exit status 100\)" "update"
stand_ins 1 0 100 "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)"
expect "an install kept out by another apt's lock says so" 100 \
  "apt-get install .* failed \(exit status 100\); another apt or dpkg holds its lock" "install"
stand_ins 1 0 100 "E: Failed to fetch http://deb.debian.org/debian/pool/main/x/x11vnc/x11vnc_0.9.16-9_amd64.deb  Temporary failure resolving 'deb.debian.org'"
expect "an install without the network says so, not the lock" 100 \
  "apt-get install .* failed \(exit status 100\); the package servers could not be reached" "install"
stand_ins 1 0 100 "E: Unable to locate package x11vnc"
expect "any other failed install points at apt's own lines" 100 \
  "apt-get install .* failed \(exit status 100\); see apt's lines above" "install"

[ "$failures" -eq 0 ]
