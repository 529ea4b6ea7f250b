# Process helpers shared by the rig scripts (scripts/desktop-rig,
# scripts/sound-server). Source it after setting rig_name, which prefixes
# every message.

die() {
  echo "$rig_name: $*" >&2
  exit 1
}

# need TOOL... : fails naming the first tool that is not installed.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool not found (scripts/install-deps installs it)"
  done
}

# A process counts as gone when it no longer exists or is a zombie that
# nobody reaps.
gone() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

# Ends a process: TERM, then KILL after 3 s. A stopped process is continued
# first, or it would not act on the TERM.
stop_pid() {
  local pid=$1 i
  [[ $pid =~ ^[0-9]+$ ]] || return 0
  gone "$pid" && return 0
  kill -CONT "$pid" 2>/dev/null || true
  kill -TERM "$pid" 2>/dev/null || true
  for i in $(seq 30); do
    gone "$pid" && return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  for i in $(seq 30); do
    gone "$pid" && return 0
    sleep 0.1
  done
  echo "$rig_name: process $pid did not end" >&2
}
