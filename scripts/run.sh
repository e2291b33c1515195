#!/usr/bin/env bash
# Runs the system against the stand-in service on this machine: builds what is missing,
# starts the stand-in server with the two sample members, then starts the system on two
# simulated member machines as a member starts it (the Login stand-in, which signs the
# member in, starts the main client Vornasil and stays with a small window "登录 <ID>" from
# which the member enters again after leaving). Each machine is a loopback address of
# its own with a program folder of its own:
#   server    127.0.0.2   (UDP 80 and 83, the content server's 84 with two movies for the
#                          flash player; its host name server.vornasil.invalid)
#   member A  127.0.0.3   100001, program folder build/run/memberA (UDP 80, 81, 83 at start,
#                          90 and 91 for a file, 98 for the account statement)
#   member B  127.0.0.4   100002, program folder build/run/memberB
# A program folder starts with the member's files from standin/data/machines/<ID>/ (each
# copied when the folder lacks it) and keeps what the programs write there from run to run.
# Each member's programs take his half of the display as their screen (VORNASIL_SCREEN), so
# that a window they centre or enlarge themselves stays on his half.
# Without a display it starts a virtual one of its own (Xvfb on the first free display from
# :99, 1400x800) with a window manager (openbox, which puts each member's windows on his
# half of the screen), a notification area (trayer, which holds the tray icons) and a VNC
# server on 127.0.0.1, and says how to connect. Ctrl-C stops everything it started. One
# run at a time (build/run/run.lock).
#
# Only the set-up needs root: run it with sudo (or as root). It installs what is missing
# and builds; the stand-in, the display and the members' programs run as the user who
# invoked sudo, or as the unprivileged user "vornasil" (made when missing) when root runs
# it itself, and only the stand-in and the members' programs may bind the ports below 1024
# (an ambient net_bind_service capability; the machine's own setting stays). What is his
# (the program folders, logs, the display's authority) lies in a folder of his own that he
# makes and fills himself: build/run when that is his, else ~/vornasil-run. Run without
# root, it needs those ports open to ordinary programs already.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNASIL_BUILD:-$top/build}
run=$build/run
server=127.0.0.2
machines=(127.0.0.3 127.0.0.4)
members=(100001 100002)
names=(memberA memberB)
# The UDP ports the programs bind: the server's (directory, query, content server), and a
# member machine's (the main client's three, the file transfer's two, the statement's).
server_ports=(80 83 84)
machine_ports=(80 81 83 90 91 98)
# The lowest of them, from which ordinary programs must be let bind.
lowest_port=80
# Where the window manager puts each member's windows on the virtual display: the main
# window (631x515 and its frame), the Login window under it, and the sign-in window.
columns=(40 728)
# The system's programs, which each member's program folder holds: the client programs,
# the sound players, and the stand-ins of the programs outside the system that they start
# by name from that folder (Login among them). Beside them go the files the build writes
# for them there (sounds, the wizard's site lists, the flash player's start movie).
programs=(Vornasil Belmuthe Dulcament Find Glemwik Hoskandel Kavrinot Morvek Osterbalk Plimb
          PondreloLW Pravint Quillomert Rendusko Selvonyra Tarvolta Trellowen ZUB talk playjvx playzub
          Brenk Pondrelo PondreloFile Sarnite Wenbrisko eDulcament Login)
program_files=(jvxsound.wav zub_send.wav news.ini search.ini default.ini 001.swf)
# What the run itself needs besides the build: ss, setpriv, xwininfo and xprop, and for a
# virtual display the display, its window manager, notification area and VNC server.
run_packages=(iproute2 util-linux x11-utils)
[ -z "${DISPLAY:-}" ] && run_packages+=(xvfb xauth x11vnc openbox trayer)

say() { echo "run.sh: $*"; }
fail() { echo "run.sh: $*" >&2; exit 1; }
# shellcheck source=packages.sh
. "$top/scripts/packages.sh"

root=0
[ "$(id -u)" -eq 0 ] && root=1
port_start=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)
if [ $root -eq 0 ] && [ "$port_start" -gt $lowest_port ]; then
  fail "the programs bind UDP ports from $lowest_port up, which only root may open here: run it with sudo ($0)"
fi

# Who runs the system: the user who invoked sudo, else (root itself) the unprivileged
# user "vornasil", else the user running this.
if [ $root -eq 1 ]; then
  user=${SUDO_USER:-}
  [ "$user" = root ] && user=""
  if [ -z "$user" ]; then
    user=vornasil
    if ! id -u "$user" >/dev/null 2>&1; then
      status=0
      useradd --system --user-group --create-home --home-dir /var/lib/vornasil --shell /usr/sbin/nologin "$user" ||
        status=$?
      [ "$status" -eq 0 ] || step_failed "useradd $user" "$status" "make an unprivileged user and run it through sudo from that user"
      say "made the unprivileged user $user, who runs the system when root runs it itself"
    fi
  fi
else
  user=$(id -un)
fi
user_uid=$(id -u "$user")
user_gid=$(id -g "$user")
user_home=$(getent passwd "$user" | cut -d: -f6)
[ -d "$user_home" ] || user_home=/tmp
# What a command is run through to run as that user: with his home and groups and no
# privilege of root. Each program it starts replaces it (the process id is the program's).
# The programs that bind the UDP ports (the stand-in, each member's Login and what it
# starts) keep the one right to bind those below 1024, which passes to the programs they
# start; nothing else on the machine gains it.
as_user=()
as_user_binding=()
if [ $root -eq 1 ]; then
  as_user=(env HOME="$user_home" USER="$user" LOGNAME="$user"
           setpriv --reuid="$user_uid" --regid="$user_gid" --init-groups)
  as_user_binding=("${as_user[@]}" --inh-caps=+net_bind_service --ambient-caps=+net_bind_service)
fi
# Runs the shell command line $1 as the user with the rest as its arguments; what it makes
# is his alone (umask 077).
user_sh() { "${as_user[@]}" sh -c "umask 077; $1" sh "${@:2}"; }
# Starts a command in the background as the user, through the array named by $1 (as_user,
# or as_user_binding), with its output going to the log $2 in his folder, which he opens
# himself, 0600: "new" makes the log afresh with all the output, "errors" appends the error
# output. A link there, or a file of an earlier run he may not write, is replaced. The
# process id ($!) is the command's own.
#   start_as_user PREFIX LOG new|errors COMMAND...
start_as_user() {
  local -n prefix=$1
  "${prefix[@]}" sh -c 'log=$1 how=$2; shift 2
    if [ "$how" = new ] || [ -L "$log" ] || { [ -e "$log" ] && [ ! -w "$log" ]; }; then rm -f "$log"; fi
    (umask 077; : >>"$log") && chmod 0600 "$log" || exit 1
    [ "$how" = new ] && exec >>"$log"
    exec 2>>"$log" "$@"' sh "$2" "$3" "${@:4}" 9>&- &
}

# One run at a time: a second one stops here, before it touches the first one's files,
# ports or display. The lock is this shell's alone (no program it starts inherits it).
mkdir -p "$run"
exec 9>>"$run/run.lock"
if ! flock -n 9; then
  other=$(cat "$run/run.pid" 2>/dev/null || true)
  fail "another run.sh${other:+ (process $other)} is running; stop it first (Ctrl-C there${other:+, or kill $other})"
fi
echo $$ >"$run/run.pid"
trap 'rm -f "$run/run.pid"' EXIT

# What the user's programs use (their program folders, the stand-in with its data and log,
# the movies, the window manager's rules, the display's authority, the logs) lies in a
# folder of his own, 0700, which he makes and fills himself: the run's folder when it is
# his, else (root's checkout) vornasil-run in his home. Root never works by name in it:
# what he cannot read of the checkout root hands him on his standard input.
place=$run
if [ $root -eq 1 ] && [ "$(stat -c %u "$run")" != "$user_uid" ]; then
  place=$user_home/vornasil-run
  say "$run is root's: the user $user's side of the run is in $place"
fi
user_sh 'mkdir -p "$1" && [ -d "$1" ] && [ ! -L "$1" ] && [ -O "$1" ] && chmod 0700 "$1"' "$place" ||
  fail "$place is not a folder of the user $user (nor could he make it): remove it, or make it his"

# Everything to install first, the run's packages and the build's, so that a machine
# without the network or with apt busy says so (and what to do) before anything is built
# or started.
install_missing "${run_packages[@]}" 9>&-
VORNASIL_INSTALL_ONLY=1 "$top/scripts/setup.sh" "$build" 9>&- ||
  fail "what the build needs could not be installed (the reason is above)"

# Who holds a UDP port of an address (a socket on every address counts): "name (process
# N)", "another program" when it cannot be seen, nothing when the port is free. The
# sockets are listed once: listing them with their processes walks every process.
udp_sockets=$(ss -Hunap 2>/dev/null || true)
udp_holder() {
  printf '%s\n' "$udp_sockets" | awk -v a="$1:$2" -v p=":$2" '
    { local = $4; port = substr(local, length(local) - length(p) + 1) }
    port == p && (local == a || local == "0.0.0.0" p || local == "*" p || local == "[::]" p) {
      if (match($0, /\("[^"]*",pid=[0-9]+/)) {
        s = substr($0, RSTART + 2, RLENGTH - 2); n = index(s, "\"")
        print substr(s, 1, n - 1) " (process " substr(s, n + 6) ")"
      } else print "another program"
      exit
    }'
}
# Every port the programs bind, those they open only later (a file, the statement) too:
# one held by another program would fail that later step and nothing else.
taken=()
for port in "${server_ports[@]}"; do
  h=$(udp_holder "$server" "$port")
  [ -n "$h" ] && taken+=("port $port on $server is taken by $h")
done
for m in "${machines[@]}"; do
  for port in "${machine_ports[@]}"; do
    h=$(udp_holder "$m" "$port")
    [ -n "$h" ] && taken+=("port $port on $m is taken by $h")
  done
done
if [ ${#taken[@]} -gt 0 ]; then
  for t in "${taken[@]}"; do echo "run.sh: UDP $t" >&2; done
  fail "stop what holds these ports and run it again"
fi

# The display the programs would show on, before anything is built or started: a DISPLAY
# that names no X server (one that has ended, or that the user may not use) would only
# make every program abort with the reason in a log. It is the user's: his own
# ~/.Xauthority unless XAUTHORITY names another.
if [ -n "${DISPLAY:-}" ] && [ -z "${XAUTHORITY:-}" ] && [ -f "$user_home/.Xauthority" ]; then
  export XAUTHORITY=$user_home/.Xauthority
fi
if [ -n "${DISPLAY:-}" ] && ! "${as_user[@]}" xwininfo -root >/dev/null 2>&1; then
  why=$("${as_user[@]}" xwininfo -root 2>&1 | head -n 1 || true)
  say "the display DISPLAY=$DISPLAY cannot be opened${why:+ ($why)}: no X server runs there," >&2
  say "or the user $user may not use it (XAUTHORITY must name an authority file of that display he may read)." >&2
  fail "start that display, or run it with DISPLAY unset (env -u DISPLAY $0) for a virtual one watched through VNC"
fi

# A build that fails part-way still leaves the programs it did build: run those. Only what
# runs is built (no tests, benchmarks or fuzz drivers).
VORNASIL_TARGETS="vornasil_standin ${programs[*]}" "$top/scripts/setup.sh" "$build" 9>&- ||
  echo "run.sh: the build did not finish; running what is built" >&2
for p in vornasil_standin Login; do
  [ -x "$build/bin/$p" ] || fail "$build/bin/$p is missing; the build failed"
done

pids=()
scopes=()
cleanup() {
  trap - EXIT INT TERM
  set +e
  # The main clients run detached from Login; they carry their machine's scope.
  local env pid left=() tries
  if [ ${#scopes[@]} -gt 0 ]; then
    for env in $(grep -lzxE "VORNASIL_SCOPE=($(IFS='|'; echo "${scopes[*]}"))" /proc/[0-9]*/environ 2>/dev/null); do
      pid=${env#/proc/}; pid=${pid%/environ}
      kill "$pid" 2>/dev/null && left+=("$pid")
    done
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null && left+=("${pids[$i]}"); done
  # A program that has not ended after a few seconds (one held up in its own ending) is
  # stopped outright, so that no member's program outlives the run.
  for ((tries = 0; tries < 30; tries++)); do
    for pid in "${left[@]}"; do kill -0 "$pid" 2>/dev/null && break; pid=; done
    [ -z "${pid:-}" ] && break
    sleep 0.1
  done
  for pid in "${left[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -f "$run/run.pid"
  say "stopped."
}
trap cleanup EXIT
trap 'cleanup; exit 130' INT TERM

# The window manager's rules: each member's windows (all his programs carry his machine's
# name as their X resource name) on his half of the screen, matched by title (the main
# window's "Plimb【", not the boxes captioned "Plimb" the programs open).
openbox_config() {
  local rules="" i x
  for i in 0 1; do
    x=${columns[$i]}
    # Any other window of the member (a chat window, a box) first, in the middle of his
    # half; the rules after it, which openbox lets take precedence, place the known ones.
    # The second chat program places itself under the card centre.
    rules+="<application name=\"${names[$i]}\"><position force=\"yes\"><x>$((x + 110))</x><y>180</y></position></application>
<application name=\"${names[$i]}\" title=\"Plimb【*\"><position force=\"yes\"><x>$x</x><y>16</y></position></application>
<application name=\"${names[$i]}\" title=\"Dastra*\"><position force=\"yes\"><x>$((x + 170))</x><y>200</y></position></application>
<application name=\"${names[$i]}\" title=\"登录*\"><position force=\"yes\"><x>$x</x><y>590</y></position></application>
<application name=\"${names[$i]}\" title=\"Brenk*\"><position force=\"no\"><x>$((x + 110))</x><y>180</y></position></application>
"
  done
  # A click on the bare desktop lists every open window, so that one hidden behind another
  # is a click away (there is no task bar); one desktop, so that the list is the windows.
  local windows='<mousebind button="Left" action="Press"><action name="ShowMenu"><menu>client-list-combined-menu</menu></action></mousebind>'
  awk -v rules="$rules" -v windows="$windows" '
    /<number>[0-9]+<\/number>/ { sub(/<number>[0-9]+</, "<number>1<") }
    { print }
    /<applications>/ { printf "%s", rules }
    /<context name="Root">/ { print windows }' /etc/xdg/openbox/rc.xml |
    user_sh 'rm -f "$1" && cat >"$1"' "$place/openbox-rc.xml"
}

# A display: the user's own, or a virtual one of this run's own watched through VNC on
# loopback, all run as the user.
if [ -z "${DISPLAY:-}" ]; then
  # The first display number from :99 that nothing uses (no lock file naming a live
  # server, no socket): another display, of whatever size, is never taken over. A number
  # taken meanwhile makes this server fail, and the next is tried.
  # The sockets' folder is root's, as the X servers expect, before the user's server makes it.
  if [ $root -eq 1 ] && [ ! -d /tmp/.X11-unix ]; then
    mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
  fi
  # The display is his alone: a client must show the cookie in his authority file, which
  # the programs find through XAUTHORITY. The cookie goes to xauth on its standard input,
  # never on a command line that every user may list.
  export XAUTHORITY=$place/xauthority
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  display=""
  for n in $(seq 99 199); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
      continue
    fi
    printf 'add :%s . %s\n' "$n" "$cookie" | user_sh 'rm -f "$1" && : >"$1" && xauth -q -f "$1" source -' "$XAUTHORITY" ||
      fail "the display's authority file $XAUTHORITY could not be made"
    start_as_user as_user "$place/xvfb.log" new Xvfb ":$n" -screen 0 1400x800x24 -nolisten tcp -auth "$XAUTHORITY"
    xvfb=$!
    for _ in $(seq 100); do
      DISPLAY=:$n "${as_user[@]}" xwininfo -root >/dev/null 2>&1 && break
      kill -0 $xvfb 2>/dev/null || break
      sleep 0.1
    done
    if DISPLAY=:$n "${as_user[@]}" xwininfo -root >/dev/null 2>&1; then
      pids+=("$xvfb")
      display=:$n
      break
    fi
    kill $xvfb 2>/dev/null || true
  done
  [ -n "$display" ] || fail "no virtual display could be started (see $place/xvfb.log)"
  export DISPLAY=$display
  openbox_config
  start_as_user as_user "$place/openbox.log" new openbox --config-file "$place/openbox-rc.xml"
  pids+=($!)
  # The notification area: the tray icons are real once it has claimed the tray, which the
  # programs look for when they add their icon.
  start_as_user as_user "$place/trayer.log" new trayer --edge bottom --align right --widthtype request \
    --height 28 --SetDockType true --SetPartialStrut true --transparent false --tint 0xdddddd
  trayer=$!
  pids+=("$trayer")
  for _ in $(seq 50); do
    "${as_user[@]}" xwininfo -root -tree 2>/dev/null | grep -qi '"panel"\|trayer' && break
    kill -0 "$trayer" 2>/dev/null || break
    sleep 0.1
  done
  # The VNC server on the first free port from 5900, and only said once it listens. It asks
  # for a password of this run's own (VNC's at most eight characters), read from a file of
  # the user's rather than the command line.
  vnc=""
  vnc_password=$(head -c 32 /dev/urandom | base64 -w 0 | tr -dc 'A-Za-z0-9' | cut -c 1-8)
  printf '%s\n' "$vnc_password" | user_sh 'rm -f "$1" && cat >"$1"' "$place/vnc-password"
  for port in $(seq 5900 5909); do
    ss -Htln "sport = :$port" 2>/dev/null | grep -q . && continue
    start_as_user as_user "$place/x11vnc.log" new x11vnc -display "$DISPLAY" -localhost -forever -shared \
      -passwdfile "$place/vnc-password" -rfbport "$port" -quiet
    x11vnc=$!
    pids+=("$x11vnc")
    for _ in $(seq 50); do
      ss -Htln "sport = :$port" 2>/dev/null | grep -q . && break
      kill -0 "$x11vnc" 2>/dev/null || break
      sleep 0.1
    done
    ss -Htln "sport = :$port" 2>/dev/null | grep -q . && vnc=$port
    break
  done
  virtual=1
else
  virtual=0
fi

# Each member's screen: his half of the display, left for A and right for B, in the
# display's own coordinates. A display whose size can't be read leaves them the whole one.
read -r width height < <("${as_user[@]}" xwininfo -root 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }') || true
if [[ "${width:-}" =~ ^[0-9]+$ && "${height:-}" =~ ^[0-9]+$ && $width -ge 2 && $height -ge 1 ]]; then
  half=$((width / 2))
  screens=("0,0,$half,$height" "$half,0,$((width - half)),$height")
else
  say "the display's size could not be read: each member's programs take the whole display as their screen." >&2
  screens=("" "")
fi
if [ $virtual -eq 1 ]; then
  say "no display here; the programs show on a virtual display of their own ($DISPLAY, ${width:-?}x${height:-?})."
  if [ -n "$vnc" ]; then
    say "connect a VNC viewer to 127.0.0.1:$vnc with the password $vnc_password (from another machine:"
    say "ssh -L $vnc:127.0.0.1:$vnc <this host>, then the viewer to localhost:$vnc)."
  else
    say "the VNC server did not start (see $place/x11vnc.log): the display can't be watched." >&2
  fi
else
  say "the programs show on the display $DISPLAY (${width:-?}x${height:-?})."
fi

# The user's folders of the run, made by him; a link where one belongs is removed first.
user_sh 'cd "$1" || exit 1; shift
  for d; do
    if [ -L "$d" ]; then rm -f "$d" && echo "run.sh: $PWD/$d was a link: the run keeps a folder there" >&2; fi
    mkdir -p "$d" || exit 1
  done' "$place" standin movies "${names[@]}" || fail "the user $user could not make his folders in $place"
# The build's programs and files in them, each a hard link to the built one (a copy where
# the two lie on different file systems): not a symbolic link, as a program finds its
# folder from its own path, which a symbolic link resolves to build/bin. The user may not
# link files of root's (protected hard links), so root links them: through a handle on each
# folder, opened without following a link and checked to be his (one an earlier run left
# root's becomes his), replacing only entries named as the build's files. Nothing he put
# there leads root elsewhere, and root changes the owner of nothing but such a folder.
#   link_build_files FOLDER:NAME,NAME... (FOLDER within the user's folder of the run)
link_build_files() {
  python3 - "$user_uid" "$user_gid" "$build/bin" "$place" "$@" <<'EOF'
import os, shutil, stat, sys
uid, gid, bin_dir, place = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]


def folder(name, at=None):
    fd = os.open(name, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=at)
    owner = os.fstat(fd).st_uid
    if at is not None and owner == 0 and uid != 0:
        os.fchown(fd, uid, gid)
    elif owner != uid:
        raise OSError(f"{name} is not a folder of the user's")
    return fd


try:
    top = folder(place)
    for entry in sys.argv[5:]:
        sub, names = entry.split(":")
        fd = folder(sub, top)
        for name in names.split(","):
            src = os.path.join(bin_dir, name)
            try:
                built = os.stat(src)
            except FileNotFoundError:
                continue
            try:
                there = os.stat(name, dir_fd=fd, follow_symlinks=False)
                if (there.st_dev, there.st_ino) == (built.st_dev, built.st_ino):
                    continue
                os.unlink(name, dir_fd=fd)
            except FileNotFoundError:
                pass
            try:
                os.link(src, name, dst_dir_fd=fd)
            except OSError:
                with open(src, "rb") as i:
                    o = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, 0o700, dir_fd=fd)
                    os.fchmod(o, stat.S_IMODE(built.st_mode))
                    with os.fdopen(o, "wb") as f:
                        shutil.copyfileobj(i, f)
except OSError as e:
    sys.exit(f"run.sh: {place}: {e}")
EOF
}
member_files=$(IFS=,; echo "${programs[*]},${program_files[*]}")
link_build_files standin:vornasil_standin "${names[0]}:$member_files" "${names[1]}:$member_files" ||
  fail "the programs could not be put in $place"

# The stand-in's log, and the content server's movies for the flash player ("新闻" in the
# page's system menu), made by our own generator (again only when the generator changed).
log=$place/standin.jsonl
user_sh 'rm -f "$1" && : >"$1"' "$log"
movies=$place/movies
generator=$top/scripts/make_swf.py
generated=$(stat -c %Y "$generator")
for movie in "news001.swf CWS cc3333" "show002.swf FWS 33aa55"; do
  read -r name kind colour <<<"$movie"
  user_sh '[ "$(stat -c %Y "$1" 2>/dev/null || echo 0)" -gt "$2" ]' "$movies/$name" "$generated" && continue
  python3 "$generator" --kind "$kind" --rate 12 --frames 240 --colour "$colour" --box /dev/stdout |
    user_sh 'rm -f "$1" && cat >"$1"' "$movies/$name" || fail "the movies for the content server could not be made"
done
# The stand-in's data beside it, from the checkout.
for f in members.txt cards.txt; do
  user_sh 'rm -f "$1" && cat >"$1"' "$place/standin/$f" <"$top/standin/data/$f"
done
# The second member greets the first once he has signed in, so that the first can open a
# chat with him through the tray's "显示窗口". The stand-in answers both members' sign-in
# itself, so the friend and group lists a member saves come back at his next sign-in.
start_as_user as_user_binding "$place/standin.err" errors env QT_QPA_PLATFORM=offscreen \
  "$place/standin/vornasil_standin" --address "$server" \
  --members "$place/standin/members.txt" --cards "$place/standin/cards.txt" --log "$log" \
  --signon "${machines[0]}=${members[0]}" --signon "${machines[1]}=${members[1]}" \
  --greet "${members[1]}:${members[0]}:你好！照片已经洗好了，有空来取吧。" \
  --content "1.000:$movies"
standin=$!
pids+=("$standin")
for _ in $(seq 50); do
  "${as_user[@]}" grep -q '"ready"' "$log" 2>/dev/null && break
  kill -0 "$standin" 2>/dev/null || break
  sleep 0.1
done
if ! "${as_user[@]}" grep -q '"ready"' "$log"; then
  "${as_user[@]}" cat "$place/standin.err" >&2
  fail "the stand-in did not start"
fi
say "stand-in server on $server (log: $log)"

if [ ! -x "$build/bin/Vornasil" ]; then
  say "the main client (bin/Vornasil) is not built yet: only the stand-in runs."
fi

for i in 0 1; do
  folder=$place/${names[$i]}
  # A program folder per machine, his alone: the programs keep their hand-over files there.
  # One of an earlier run may hold other built programs (tests, benchmarks): those go.
  user_sh 'chmod 0700 "$1" && cd "$1" || exit 1; shift
    for f in *; do
      case " $* " in *" $f "*) continue ;; esac
      if [ -f "$f" ] && [ -x "$f" ] && [ "$(head -c 4 "$f" | od -An -c | tr -d " ")" = 177ELF ]; then rm -f "$f"; fi
    done' "$folder" "${programs[@]}"
  # The member's own files on his machine, each copied when missing: what the programs
  # changed or the member deleted on leaving stays so until a later run brings it back.
  for f in "$top/standin/data/machines/${members[$i]}"/*; do
    user_sh '[ -e "$1" ] || { rm -f "$1" && cat >"$1"; }' "$folder/${f##*/}" <"$f"
  done
  scope=run-${names[$i]}-$$
  scopes+=("$scope")
  start_as_user as_user_binding "$folder/stderr.log" errors env VORNASIL_ADDRESS="${machines[$i]}" \
      VORNASIL_HOSTS="server.vornasil.invalid=$server" \
      VORNASIL_SCOPE="$scope" \
      VORNASIL_SCREEN="${screens[$i]}" \
      VORNASIL_TRACE="$folder/trace.jsonl" \
      VORNASIL_CHILD_STDERR="$folder/stderr.log" \
      VORNASIL_STANDIN_MEMBERS="$place/standin/members.txt" \
      VORNASIL_STANDIN_MEMBER="${members[$i]}" \
      VORNASIL_STANDIN_LOG="$folder/signon.jsonl" \
      VORNASIL_STANDIN_SIGNON=none \
      RESOURCE_NAME="${names[$i]}" \
      "$folder/Login"
  pids+=($!)
  say "member ${members[$i]} signs in on ${machines[$i]} (folder: $folder)"
done

say "running; Ctrl-C stops everything."
wait
