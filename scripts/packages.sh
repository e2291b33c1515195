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

# Installs the packages of "$@" that are missing, through sudo when not root.
install_missing() {
  local missing sudo="" status=0
  find_missing_packages "$@"
  missing=("${missing_packages[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "${0##*/}: installing ${missing[*]}"
  $sudo apt-get update -qq || status=$?
  [ "$status" -eq 0 ] || step_failed "apt-get update" "$status" "check the network and /etc/apt/sources.list*, or wait for another apt to finish"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ "$status" -eq 0 ] || step_failed "apt-get install ${missing[*]}" "$status" \
    "another apt or dpkg may hold its lock (wait and run it again), or run: apt-get install ${missing[*]}"
}
