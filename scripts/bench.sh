#!/usr/bin/env bash
# Runs every benchmark under bench/ and prints one table of their figures: what this system
# measured, the reference measured in the same run (a plain UDP loop, a bare Qt dialog, the
# list control alone, the bound a timer's ticks set), their ratio, the goal for the ratio
# and whether it is met. Installs what is missing and builds the release build first, as
# the run command does (scripts/setup.sh).
#
#   scripts/bench.sh [--build DIR] [--no-build] [--only NAME[,NAME...]] [--log DIR]
#
#   --build DIR  the build directory (default build/); its bin/ holds the benchmarks
#   --no-build   run what DIR already holds, without set-up or build
#   --only       run only these benchmarks (their folder names under bench/: socket, chat, ...)
#   --log DIR    where each benchmark's whole output is kept (default DIR/bench-logs)
#
# A benchmark is bench/<name>/ built as bench_<name>; each prints its human report and one
# line "ROW<TAB>figure<TAB>this system<TAB>reference<TAB>ratio<TAB>goal" per figure, after a
# line "ROWS<TAB>n" that says how many rows it will give. A goal is ">= x", "<= x" or "a..b"
# on the ratio, or "none". Benchmarks are timing: nothing here fails on a goal not met; the
# exit status is not zero when a benchmark did not run, ended with an error, gave fewer rows
# than it said, or gave a row with a figure not measured ("-"), and the script says which.
# The whole run takes ten to twelve minutes. Several benchmarks bind UDP ports below 1024: run
# it as root or with sudo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
build_it=1
only=""
logs=""

fail() { echo "bench.sh: $*" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) [ $# -ge 2 ] || fail "--build needs a directory"; build=$2; shift 2 ;;
    --no-build) build_it=0; shift ;;
    --only) [ $# -ge 2 ] || fail "--only needs names"; only=",$2,"; shift 2 ;;
    --log) [ $# -ge 2 ] || fail "--log needs a directory"; logs=$2; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) fail "unknown option $1 (see --help)" ;;
  esac
done
for name in ${only//,/ }; do
  [ -f "$top/bench/$name/CMakeLists.txt" ] || fail "no benchmark $name under bench/"
done
build=$(mkdir -p "$build" && cd "$build" && pwd)
logs=${logs:-$build/bench-logs}

if [ "$(id -u)" -ne 0 ] && [ "$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)" -gt 80 ]; then
  fail "the benchmarks of the programs use UDP ports 80 to 91, which need root here: run it as root or with sudo ($0)"
fi

if [ $build_it -eq 1 ]; then
  "$top/scripts/setup.sh" "$build"
fi

names=()
for dir in "$top"/bench/*/; do
  name=$(basename "$dir")
  [ -f "$dir/CMakeLists.txt" ] || continue
  [ -z "$only" ] || [[ "$only" == *",$name,"* ]] || continue
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || fail "no benchmark matches ${only//,/ }"

mkdir -p "$logs"
rows=$logs/rows.tsv
: >"$rows"
status=0
export QT_QPA_PLATFORM=offscreen
for name in "${names[@]}"; do
  program=$build/bin/bench_$name
  log=$logs/$name.log
  echo "== bench_$name"
  if [ ! -x "$program" ]; then
    echo "bench.sh: $program is not built" | tee "$log" >&2
    printf 'ROW\t%s\t%s\t-\t-\t-\tnot built\n' "$name" "bench_$name" >>"$rows"
    status=1
    continue
  fi
  start=$SECONDS
  set +e
  # The human report goes to the screen as it comes, the rows to the table.
  (cd "$logs" && "$program") 2>&1 | tee "$log" | grep -v '^ROWS\{0,1\}	'
  rc=${PIPESTATUS[0]}
  set -e
  echo "   ($((SECONDS - start)) s)"
  found=$(grep -c '^ROW	' "$log" || true)
  grep '^ROW	' "$log" | sed "s/^ROW	/ROW	$name	/" >>"$rows" || true
  [ "$found" -gt 0 ] || printf 'ROW\t%s\t%s\t-\t-\t-\tdid not run (status %s)\n' "$name" "bench_$name" "$rc" >>"$rows"
  if [ "$rc" -ne 0 ] || [ "$found" -eq 0 ]; then
    echo "bench.sh: bench_$name ended with status $rc; its whole output is in $log" >&2
    status=1
  fi
  promised=$(awk -F'\t' '$1 == "ROWS" { n = $2 } END { print n + 0 }' "$log")
  if [ "$found" -gt 0 ] && [ "$found" -lt "$promised" ]; then
    echo "bench.sh: bench_$name gave $found of its $promised rows; its whole output is in $log" >&2
    printf 'ROW\t%s\t%s\t-\t-\t-\tmissing\n' "$name" "$((promised - found)) rows of bench_$name" >>"$rows"
    status=1
  fi
done


# The table: one line per row, the benchmark's name before its figure; the spread is the
# lowest and highest round's ratio of a figure measured in rounds ("-" for one measured
# once); "met" compares the printed ratio, the rounds' median, with the goal.
echo
awk -F'\t' '
  function met(ratio, goal,   a, parts) {
    if (goal == "none") return "-"
    if (ratio == "-" || ratio == "") return "NOT MEASURED"
    if (goal ~ /^>= */) { a = goal; sub(/^>= */, "", a); return ratio + 0 >= a + 0 ? "yes" : "NO" }
    if (goal ~ /^<= */) { a = goal; sub(/^<= */, "", a); return ratio + 0 <= a + 0 ? "yes" : "NO" }
    if (split(goal, parts, /\.\./) == 2) return ratio + 0 >= parts[1] + 0 && ratio + 0 <= parts[2] + 0 ? "yes" : "NO"
    return "?"
  }
  function pad(text, width, right) {
    return right ? sprintf("%" width "s", text) : sprintf("%-" width "s", text)
  }
  {
    n++
    cell[n, 1] = $2 ": " $3; cell[n, 2] = $4; cell[n, 3] = $5; cell[n, 4] = $6
    cell[n, 5] = NF >= 8 ? $8 : "-"; cell[n, 6] = $7
    cell[n, 7] = $4 == "-" || $5 ~ /^- / ? "NOT MEASURED" : met($6, $7)
    if ($7 == "not built" || $7 ~ /^did not run/ || $7 == "missing") { cell[n, 6] = "-"; cell[n, 7] = toupper($7) }
    for (c = 1; c <= 7; c++) if (length(cell[n, c]) > w[c]) w[c] = length(cell[n, c])
  }
  END {
    head[1] = "figure"; head[2] = "this system"; head[3] = "reference, measured in the same run"
    head[4] = "ratio"; head[5] = "spread of the rounds"; head[6] = "goal"; head[7] = "met"
    for (c = 1; c <= 7; c++) if (length(head[c]) > w[c]) w[c] = length(head[c])
    rule = ""
    for (c = 1; c <= 7; c++) {
      printf "%s%s", c < 7 ? pad(head[c], w[c], c == 2 || c == 4) : head[c], c < 7 ? "  " : "\n"
      dashes = sprintf("%" w[c] "s", ""); gsub(/ /, "-", dashes); rule = rule dashes (c < 7 ? "  " : "")
    }
    print rule
    for (r = 1; r <= n; r++)
      for (c = 1; c <= 7; c++)
        printf "%s%s", c < 7 ? pad(cell[r, c], w[c], c == 2 || c == 4) : cell[r, c], c < 7 ? "  " : "\n"
  }' "$rows"
echo
echo "bench.sh: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(date -u '+%Y-%m-%d %H:%M UTC'); outputs in $logs"
# A figure printed "-" was not measured, and neither was a ratio "-" that has a goal (without
# one, a ratio is "-" where the reference measured nothing, as a bare dialog's idle
# processor time): the run fails and says which.
unmeasured=$(awk -F'\t' '$7 !~ /^(not built|did not run|missing)/ && ($4 == "-" || $5 ~ /^- / || $5 == "-" || ($6 == "-" && $7 != "none")) { print "  " $2 ": " $3 }' "$rows")
if [ -n "$unmeasured" ]; then
  printf 'bench.sh: these figures were not measured:\n%s\n' "$unmeasured" >&2
  status=1
fi
exit $status
