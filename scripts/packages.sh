# Sourced by the scripts that install Debian packages: one query, one install, and a line
# that names the step and its exit status whenever one of them fails.

# Ends the script with a line naming the failed step, its exit status and what to do.
#   step_failed STEP STATUS [ADVICE]
step_failed() {
  echo "${0##*/}: $1 failed (exit status $2)${3:+; $3}" >&2
  exit "$2"
}

# Sets missing_packages to the packages of "$@" that are not installed. dpkg-query says 1
# when some package was never installed (the very thing asked); anything else is its own
# failure. (No subshell: a failure here must end the script itself.)
find_missing_packages() {
  local listing status=0 installed p
  listing=$(dpkg-query -W -f='${Package}:${Status}\n' "$@" 2>/dev/null) || status=$?
  [ "$status" -le 1 ] || step_failed "the package query (dpkg-query)" "$status" "is dpkg working? try: dpkg --audit"
  installed=" $(printf '%s\n' "$listing" | awk -F: '/install ok installed$/ { printf "%s ", $1 }')"
  missing_packages=()
  for p in "$@"; do
    [[ "$installed" == *" $p "* ]] || missing_packages+=("$p")
  done
}

# What to do after an apt-get step failed, from what apt said (the file $1): the network
# when it could not reach the package servers, the lock when another apt or dpkg holds it.
apt_advice() {
  if grep -qE "Temporary failure resolving|Could not resolve|Failed to fetch|Unable to connect|Could not connect|Network is unreachable|Connection timed out" "$1"; then
    echo "the package servers could not be reached: check the network (and /etc/apt/sources.list*), then run it again"
  elif grep -qE "Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock" "$1"; then
    echo "another apt or dpkg holds its lock: wait for it to finish and run it again"
  else
    echo "see apt's lines above, or run: $2"
  fi
}

# Runs an apt-get step through sudo when not root, its output shown as it comes and kept in
# the file $1; sets apt_status to its exit status.
run_apt() {
  local log=$1 sudo=""
  shift
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # (A failure must reach the status file, not end the group under set -e.)
  { DEBIAN_FRONTEND=noninteractive $sudo apt-get "$@" && echo 0 >"$log.status" || echo $? >"$log.status"; } 2>&1 |
    tee "$log"
  apt_status=$(cat "$log.status" 2>/dev/null || echo 1)
}

# Installs the packages of "$@" that are missing, through sudo when not root.
install_missing() {
  local missing log
  find_missing_packages "$@"
  missing=("${missing_packages[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "${0##*/}: installing ${missing[*]}"
  log=$(mktemp)
  run_apt "$log" update -qq
  if [ "$apt_status" -ne 0 ]; then
    local advice
    advice=$(apt_advice "$log" "apt-get update")
    rm -f "$log" "$log.status"
    step_failed "apt-get update" "$apt_status" "$advice"
  fi
  run_apt "$log" install -y -qq --no-install-recommends "${missing[@]}"
  if [ "$apt_status" -ne 0 ]; then
    local advice
    advice=$(apt_advice "$log" "apt-get install ${missing[*]}")
    rm -f "$log" "$log.status"
    step_failed "apt-get install ${missing[*]}" "$apt_status" "$advice"
  fi
  rm -f "$log" "$log.status"
}
