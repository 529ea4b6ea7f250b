# Process helpers shared by the rig scripts (scripts/desktop-rig,
# scripts/sound-server). Source it after setting rig_name, which prefixes
# every message. Stopping is done by processes.py beside it (psutil), the
# same code the Python test harness uses.

# Debian's interpreter, which has python3-psutil (another python3 on the PATH
# may not).
processes_py=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/processes.py")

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

# gone PID: true once a child of this shell has ended (bash reaps its own
# children, so they vanish).
gone() {
  ! kill -0 "$1" 2>/dev/null
}

# running PID: true while any process PID runs (a zombie nobody reaps counts
# as ended).
running() {
  [[ $1 =~ ^[0-9]+$ ]] && "${processes_py[@]}" alive "$1"
}

# Ends processes: TERM, then KILL after 3 s; a stopped one is continued first.
# Each in turn, in the order given.
stop_pid() {
  local pid pids=()
  for pid in "$@"; do
    [[ $pid =~ ^[0-9]+$ ]] && pids+=("$pid")
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  { "${processes_py[@]}" stop "${pids[@]}" 2>&1 || true; } | sed "s/^/$rig_name: /" >&2
}
