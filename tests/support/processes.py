"""Stopping what a test started: a process, and the processes it started
itself (a panel's plugins, sway's Xwayland), each by pid."""
import os
import signal
import subprocess
import time


def children(pid):
    """The pids that pid started and that still run."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def gone(pid):
    """A process counts as gone when it no longer exists or is a zombie that
    nobody reaps."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def end_pid(pid, timeout=3.0):
    """TERM, then KILL if it has not ended within timeout seconds."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + timeout
        while not gone(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        if gone(pid):
            return


def stop_process(process, with_children=False):
    """Ends a Popen: TERM, then KILL after 5 s; with_children also ends what
    it had started, which would otherwise outlive it."""
    if process.poll() is not None:
        return
    started = children(process.pid) if with_children else []
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=5)
    for pid in started:
        end_pid(pid)
