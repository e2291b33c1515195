#!/usr/bin/env bash
# The run command run by root, for a user of its own whose folder holds links he planted
# beforehand: nothing outside his folder changes owner, mode or bytes, the ports below 1024
# stay root's for everyone else, and what the run makes for him is his alone (the stand-in's
# log and the members' error output 0600 and his, written by the programs from the first
# run; the virtual display refusing a client without its cookie, the VNC server asking for
# a password). The install and build steps are stand-ins on PATH, as in test_setup.sh; the
# stand-in server and Login are small scripts; the display is a real Xvfb with openbox.
#   test_run_as_root.sh SOURCE_ROOT
set -u
top=$1
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "the run command's set-up as root needs root"
for c in setpriv useradd userdel Xvfb xauth openbox xwininfo xdpyinfo ss flock /usr/bin/python3; do
  command -v "$c" >/dev/null || skip "$c is missing"
done
slowness=${VORNASIL_TEST_SLOWNESS:-4}
work=$(mktemp -d)
chmod 0711 "$work"
user=vrt$$
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null && wait "$run_pid" 2>/dev/null
  userdel "$user" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
useradd --system --no-create-home --home-dir "$work/home" --shell /usr/sbin/nologin --user-group "$user" ||
  skip "no user of the test's own could be made"
uid=$(id -u "$user")
as_him=(setpriv --reuid="$uid" --regid="$(id -g "$user")" --clear-groups)
as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
failures=0
check() { # check WHAT COMMAND...: one line, ok or FAIL
  if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
# until SECONDS COMMAND...: waits (stretched) for the command to succeed
until_true() {
  local end=$((SECONDS + $1 * slowness))
  until "${@:2}"; do [ $SECONDS -ge $end ] && return 1; sleep 0.1; done
}

# Stand-ins: every package installed, apt never asked, nothing to configure or build.
mkdir -p "$work/bin" "$work/ruffle/node_modules/@ruffle-rs/ruffle" "$work/build/bin"
touch "$work/ruffle/node_modules/@ruffle-rs/ruffle/ruffle.js" "$work/build/build.ninja"
printf '#!/bin/sh\nfor p; do case "$p" in -*) ;; *) echo "$p:install ok installed" ;; esac; done\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get asked: $*" >&2\nexit 100\n' >"$work/bin/apt-get"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
cp "$work/bin/cmake" "$work/bin/ninja"
# The stand-in server binds the directory server's port as the user, then says it is ready.
cat >"$work/build/bin/vornasil_standin" <<'EOS'
#!/usr/bin/python3
import signal, socket, sys
a = sys.argv
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((a[a.index("--address") + 1], 80))
with open(a[a.index("--log") + 1], "a") as log:
    log.write('{"event":"ready"}\n')
signal.pause()
EOS
# Login: a program it starts writes its error output to VORNASIL_CHILD_STDERR, having
# opened the display with the authority it was given.
cat >"$work/build/bin/Login" <<'EOS'
#!/bin/sh
if xdpyinfo >/dev/null 2>&1; then d=open; else d=refused; fi
echo "child of $VORNASIL_STANDIN_MEMBER: display $d" >>"$VORNASIL_CHILD_STDERR"
exec sleep 600
EOS
chmod 0755 "$work/bin/"* "$work/build/bin/"*
# The checkout's build is closed to him, as root's home is.
chmod 0700 "$work/build"

# Root's files outside his folder that the links point at, and his folder as he left it.
out=$work/outside
mkdir -p "$out/etc" "$work/home"
echo secret >"$out/shadow"; echo root:x:0:0 >"$out/etc/passwd"; echo kept >"$out/hard"
chmod 0600 "$out/shadow" "$out/hard"
chown "$user:$user" "$work/home"; chmod 0700 "$work/home"
side=$work/home/vornasil-run
"${as_him[@]}" sh -c '
  mkdir -m 0700 "$1" "$1/memberB" && cd "$1" || exit 1
  ln -s "$2/shadow" standin.jsonl; ln -s "$2/shadow" openbox-rc.xml; ln -s "$2/shadow" xvfb.log
  ln -s "$2/shadow" xauthority
  ln -s "$2/etc" memberA; ln -s "$2/etc" movies
  ln -s "$2/etc/passwd" memberB/stderr.log; ln -s "$2/shadow" memberB/data.ini' sh "$side" "$out" ||
  { echo "FAIL the links could not be planted"; exit 1; }
# A hard link to a file of root's, as a system without protected hard links lets him make,
# and the stand-in's folder root's, as runs before this one left it.
ln "$out/hard" "$side/memberB/notes.txt"
mkdir "$side/standin" && ln -s "$out/shadow" "$side/standin/members.txt"
outside() { find "$out" -printf '%p %u %g %m %n %y\n' | sort; find "$out" -type f -exec sha256sum {} + | sort; }
before=$(outside)
port_start=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start)

env -u DISPLAY -u XAUTHORITY SUDO_USER="$user" PATH="$work/bin:$PATH" VORNASIL_BUILD="$work/build" \
  VORNASIL_RUFFLE_PREFIX="$work/ruffle" bash "$top/scripts/run.sh" >"$work/run.out" 2>&1 &
run_pid=$!
started() { grep -qs "running; Ctrl-C" "$work/run.out" || ! kill -0 $run_pid 2>/dev/null; }
until_true 30 started
if grep -q "is taken by" "$work/run.out"; then skip "another program holds the run's ports"; fi
if ! grep -q "running; Ctrl-C" "$work/run.out"; then
  echo "FAIL the run did not start:"; sed 's/^/  | /' "$work/run.out"; exit 1
fi

check "the ports below 1024 stay root's while it runs" [ "$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start)" = "$port_start" ]
check "another user cannot bind a member's port while it runs" \
  "${as_other[@]}" /usr/bin/python3 -c 'import socket, sys
try: socket.socket(socket.AF_INET, socket.SOCK_DGRAM).bind(("127.0.0.3", 81))
except PermissionError: sys.exit(0)
sys.exit(1)'
his_alone() { [ -f "$1" ] && [ ! -L "$1" ] && [ "$(stat -c %u:%a "$1")" = "$uid:600" ]; }
for f in standin.jsonl memberA/stderr.log memberB/stderr.log; do
  check "$f is a file of his, 0600" his_alone "$side/$f"
done
check "the members' programs write their error output from the first run, with the display open" \
  until_true 5 grep -qs "child of 100001: display open" "$side/memberA/stderr.log"
display=$(sed -n 's/.*virtual display of their own (\(:[0-9]*\).*/\1/p' "$work/run.out")
refused() { [ -n "$display" ] && ! "${as_other[@]}" env -u XAUTHORITY DISPLAY="$display" xdpyinfo >/dev/null 2>&1; }
check "the virtual display refuses another user without the cookie" refused
# The VNC server (where installed) offers no way in without the password: among the security
# types it offers after the version handshake, none is "None" (1).
vnc=$(sed -n 's/.*connect a VNC viewer to 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/run.out")
if [ -n "$vnc" ]; then
  check "the VNC server asks for a password" /usr/bin/python3 -c 'import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.recv(12); s.sendall(b"RFB 003.008\n")
n = s.recv(1)[0]
sys.exit(0 if n and 1 not in s.recv(n) else 1)' "$vnc"
  check "the VNC password is printed" grep -q "with the password [A-Za-z0-9]\{8\}" "$work/run.out"
fi

kill -TERM $run_pid
wait $run_pid
run_pid=""
check "nothing outside his folder changed" [ "$(outside)" = "$before" ]
none_of_his() { ! stat -c %u /proc/[0-9]* 2>/dev/null | grep -qx "$uid"; }
check "no program of his outlives the run" none_of_his
check "the ports below 1024 are still root's" [ "$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start)" = "$port_start" ]
if [ "$failures" -ne 0 ]; then echo "the run said:"; sed 's/^/  | /' "$work/run.out"; fi
[ "$failures" -eq 0 ]
