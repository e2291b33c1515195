#!/usr/bin/env bash
# Runs the system against the stand-in service on this machine: builds what is missing,
# starts the stand-in server with the two sample members, then starts the system on two
# simulated member machines as a member starts it (the Login stand-in, which signs the
# member in and starts the main client Vornasil). Each machine is a loopback address of
# its own with a program folder of its own:
#   server    127.0.0.2   (UDP 80 and 83; its host name server.vornasil.invalid)
#   member A  127.0.0.3   100001, program folder build/run/memberA
#   member B  127.0.0.4   100002, program folder build/run/memberB
# A program folder starts with the member's profile and local settings from
# standin/data/machines/<ID>/ and keeps what the programs write there from run to run.
# Without a display it starts a virtual one (Xvfb :99) and a VNC server on 127.0.0.1 and
# says how to connect. Ctrl-C stops everything it started.
#
# The ports below 1024 need root: run it as root or with sudo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNASIL_BUILD:-$top/build}
run=$build/run
server=127.0.0.2
machines=(127.0.0.3 127.0.0.4)
members=(100001 100002)
names=(memberA memberB)

if [ "$(id -u)" -ne 0 ] && [ "$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)" -gt 80 ]; then
  echo "run.sh: the programs use UDP ports 80 to 83; run it as root (sudo $0)" >&2
  exit 1
fi

# A build that fails part-way still leaves the programs it did build: run those.
"$top/scripts/setup.sh" "$build" || echo "run.sh: the build did not finish; running what is built" >&2
for p in vornasil_standin Login; do
  if [ ! -x "$build/bin/$p" ]; then
    echo "run.sh: $build/bin/$p is missing; the build failed" >&2
    exit 1
  fi
done

pids=()
scopes=()
cleanup() {
  trap - EXIT INT TERM
  # The main clients run detached from Login; they carry their machine's scope.
  for scope in "${scopes[@]}"; do
    for env in /proc/[0-9]*/environ; do
      if { tr '\0' '\n' < "$env"; } 2>/dev/null | grep -qx "VORNASIL_SCOPE=$scope"; then
        pid=${env#/proc/}; pid=${pid%/environ}
        kill "$pid" 2>/dev/null || true
      fi
    done
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  echo "run.sh: stopped."
}
trap cleanup EXIT INT TERM

# A display: the user's own, or a virtual one watched through VNC on loopback.
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null || ! command -v x11vnc >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xvfb x11vnc
  fi
  export DISPLAY=:99
  # A display :99 that runs already (its lock file names a live process) is used as it is.
  if ! { [ -e /tmp/.X99-lock ] && kill -0 "$(tr -d ' ' </tmp/.X99-lock)" 2>/dev/null; }; then
    Xvfb :99 -screen 0 1280x800x24 -nolisten tcp >"$build/xvfb.log" 2>&1 &
    pids+=($!)
    sleep 1
  fi
  x11vnc -display :99 -localhost -forever -shared -nopw -rfbport 5900 -quiet >"$build/x11vnc.log" 2>&1 &
  pids+=($!)
  echo "run.sh: no display here; the programs show on a virtual display."
  echo "        Connect a VNC viewer to 127.0.0.1:5900 (from another machine:"
  echo "        ssh -L 5900:127.0.0.1:5900 <this host>, then the viewer to localhost:5900)."
fi

mkdir -p "$run"
log=$run/standin.jsonl
: >"$log"
QT_QPA_PLATFORM=offscreen "$build/bin/vornasil_standin" --address "$server" \
  --members "$top/standin/data/members.txt" --cards "$top/standin/data/cards.txt" --log "$log" \
  2>>"$run/standin.err" &
pids+=($!)
for _ in $(seq 50); do grep -q '"ready"' "$log" 2>/dev/null && break; sleep 0.1; done
if ! grep -q '"ready"' "$log"; then
  echo "run.sh: the stand-in did not start:" >&2
  cat "$run/standin.err" >&2
  exit 1
fi
echo "run.sh: stand-in server on $server (log: $log)"

if [ ! -x "$build/bin/Vornasil" ]; then
  echo "run.sh: the main client (bin/Vornasil) is not built yet: only the stand-in runs."
fi

for i in 0 1; do
  folder=$run/${names[$i]}
  mkdir -p "$folder"
  # A program folder per machine: the programs keep their hand-over files there.
  for f in "$build"/bin/*; do
    case $(basename "$f") in test_* | bench_* | platform_test_helper) continue ;; esac
    [ -f "$f" ] && cp --remove-destination "$f" "$folder/"
  done
  # The member's own files on his machine (profile, local settings), kept once there.
  for f in "$top/standin/data/machines/${members[$i]}"/*; do
    [ -e "$folder/$(basename "$f")" ] || cp "$f" "$folder/"
  done
  scope=run-${names[$i]}-$$
  scopes+=("$scope")
  env VORNASIL_ADDRESS="${machines[$i]}" \
      VORNASIL_HOSTS="server.vornasil.invalid=$server" \
      VORNASIL_SCOPE="$scope" \
      VORNASIL_TRACE="$folder/trace.jsonl" \
      VORNASIL_CHILD_STDERR="$folder/stderr.log" \
      VORNASIL_STANDIN_MEMBERS="$top/standin/data/members.txt" \
      VORNASIL_STANDIN_MEMBER="${members[$i]}" \
      VORNASIL_STANDIN_LOG="$folder/signon.jsonl" \
      "$folder/Login" 2>>"$folder/stderr.log" &
  pids+=($!)
  echo "run.sh: member ${members[$i]} signs in on ${machines[$i]} (folder: $folder)"
done

echo "run.sh: running; Ctrl-C stops everything."
wait
