"""Stopping what a test or a rig started, by pid: TERM, then KILL when it has
not ended in time, and on request what it had started itself (a panel's
plugins, sway's Xwayland). Shared by the Python test harness (import it) and
the rig scripts (scripts/lib/processes.sh runs it):

    python3 scripts/lib/processes.py stop PID...     ends each in turn
    python3 scripts/lib/processes.py alive PID       status 0 while PID runs
"""
import sys
import time

import psutil

TIMEOUT = 3.0


def alive(pid):
    """A zombie that nobody reaps counts as ended."""
    try:
        return psutil.Process(pid).status() != psutil.STATUS_ZOMBIE
    except psutil.Error:
        return False


def _ended(process):
    try:
        return process.status() == psutil.STATUS_ZOMBIE
    except psutil.Error:
        return True


def _wait(processes, timeout):
    """Those of processes still running after up to timeout seconds. Not
    psutil.wait_procs: a process that is not our child can stay a zombie
    (whose parent does not reap), and that counts as ended here."""
    deadline = time.monotonic() + timeout
    while True:
        processes = [p for p in processes if not _ended(p)]
        if not processes or time.monotonic() > deadline:
            return processes
        time.sleep(0.02)


def end(processes, timeout=TIMEOUT):
    """TERM, then KILL for those still there after timeout seconds. A
    stopped process is continued first, or it would not act on the TERM.
    Returns those that outlived the KILL too."""
    processes = [p for p in processes if not _ended(p)]
    for sig in ("cont", "terminate"):
        for p in processes:
            try:
                getattr(p, "resume" if sig == "cont" else sig)()
            except psutil.Error:
                pass
    for action in (None, "kill"):
        if action:
            for p in processes:
                try:
                    p.kill()
                except psutil.Error:
                    pass
        processes = _wait(processes, timeout)
        if not processes:
            break
    return processes


def stop_pid(pid, with_children=False, timeout=TIMEOUT):
    """Ends pid (and with_children what it started, which would otherwise
    outlive it); the pids that would not end."""
    try:
        process = psutil.Process(pid)
        children = process.children(recursive=True) if with_children else []
    except psutil.Error:
        return []
    left = end([process], timeout)
    left += end(children, timeout)
    return [p.pid for p in left]


def stop_process(popen, with_children=False, timeout=TIMEOUT):
    """Ends a subprocess.Popen the same way, and reaps it."""
    if popen.poll() is None:
        stop_pid(popen.pid, with_children, timeout)
    try:
        popen.wait(timeout=timeout)
    except Exception:  # noqa: BLE001 - it was killed; nothing else to do
        pass


def main(argv):
    if len(argv) >= 2 and argv[0] == "stop":
        status = 0
        for pid in argv[1:]:
            for left in stop_pid(int(pid)):
                print("process %d did not end" % left, file=sys.stderr)
                status = 1
        return status
    if len(argv) == 2 and argv[0] == "alive":
        return 0 if alive(int(argv[1])) else 1
    print("usage: processes.py stop PID... | alive PID", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
