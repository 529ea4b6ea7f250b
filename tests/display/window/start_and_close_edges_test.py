"""The edges of a meter's life on a private desktop (scripts/desktop-rig) with
a private sound server (scripts/sound-server):

- close signals from the first moment on: SIGTERM, SIGINT or SIGHUP at any
  time in the first 150 ms, or a burst of them every 2 ms while the meter
  closes, end it with status 0 and the settings saved, never by the
  signal's default action;
- one meter per settings folder: a second start in the folder of a running
  meter brings that meter to the front and ends with status 0, and a start in
  another folder runs beside it;
- a failed start that the capture shows no box for (a PULSE_SOURCE that names
  no source) shows one, says why in exactly one line on stderr, and ends
  with status 1 when the box is closed."""

import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pytest

from desktop_session import wait_for

TOOLS = ["xdotool", "xprop", "xwininfo", "xmessage", "Xvfb", "openbox", "trayer", "dbus-daemon", "pulseaudio",
         "pactl", "pacat", "sox"]
KEYS = ["xpos", "ypos", "top", "mode", "mouse", "transparent", "color"]




class Desktop:
    """The rig's display and sound server, and the programs started on them."""

    def __init__(self, base, program, root):
        self.base = base
        self.program = program
        self.root = root
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PULSE_SERVER", "PULSE_SOURCE",
                                 "LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        self.env["LANG"] = "C.UTF-8"
        self.env.update(self._exports("desktop-rig", "start", os.path.join(base, "x")))
        self.env.update(self._exports("sound-server", "start", os.path.join(base, "s")))
        self._script("sound-server", "tone", os.path.join(base, "s"), "512", "4000")
        self.processes = []

    def _script(self, name, *args):
        result = subprocess.run([os.path.join(self.root, "scripts", name), *args], env=self.env, capture_output=True,
                                text=True, timeout=60)
        assert result.returncode == 0, "%s %s: %s" % (name, " ".join(args), result.stderr)
        return result.stdout

    def _exports(self, name, *args):
        return dict(re.findall(r"^export (\w+)='([^']*)'$", self._script(name, *args), re.M))

    def stop(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        self._script("sound-server", "stop", os.path.join(self.base, "s"))
        self._script("desktop-rig", "stop", os.path.join(self.base, "x"))

    def folder(self, name, **settings):
        """A settings folder, with a tessaly.ini of these values when given."""
        path = os.path.join(self.base, name)
        os.makedirs(path, exist_ok=True)
        if settings:
            values = dict(xpos=100, ypos=100, top=0, mode=1, mouse=0, transparent=0, color=1)
            values.update(settings)
            with open(os.path.join(path, "tessaly.ini"), "w") as f:
                f.write("".join("%s %d\n" % (k, values[k]) for k in KEYS))
        return path

    def start(self, folder, env=None):
        process = subprocess.Popen([self.program], cwd=folder, env={**self.env, **(env or {})},
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        self.processes.append(process)
        return process

    def x(self, *command):
        return subprocess.run([str(c) for c in command], env=self.env, capture_output=True, text=True,
                              timeout=30).stdout

    def windows(self, process):
        """The program's mapped windows: (id, width, height) each."""
        found = []
        for wid in self.x("xdotool", "search", "--all", "--pid", process.pid, "--name", "^Tessaly$").split():
            info = self.x("xwininfo", "-id", wid)
            size = re.search(r"Width: (\d+).*Height: (\d+)", info, re.S)
            if size and "IsViewable" in info:
                found.append((int(wid), int(size.group(1)), int(size.group(2))))
        return found

    def meter(self, process):
        return [w for w in self.windows(process) if (w[1], w[2]) == (300, 150)]

    def active_window(self):
        m = re.search(r"# (0x[0-9a-f]+)", self.x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        return int(m.group(1), 16) if m else None


def owns_signal(pid, sig):
    """Whether the process blocks or catches sig: from /proc, as the kernel
    sees it at this moment."""
    try:
        with open("/proc/%d/status" % pid) as f:
            fields = dict(line.split(":\t", 1) for line in f.read().splitlines() if ":\t" in line)
    except OSError:
        return False
    bit = 1 << (int(sig) - 1)
    return any(int(fields.get(name, "0"), 16) & bit for name in ("SigBlk", "SigCgt"))


def settings_of(folder):
    try:
        with open(os.path.join(folder, "tessaly.ini")) as f:
            lines = f.read().split("\n")
    except OSError:
        return None
    values = {}
    for line in lines[:7]:
        key, _, value = line.partition(" ")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values


def finish(process, timeout=20):
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        pytest.fail("the program did not end: %s" % err)
    return process.returncode, err


@pytest.fixture(scope="module")
def desktop(tessaly_program, source_root):
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    assert not missing, "missing tools: %s" % missing
    assert os.access(tessaly_program, os.X_OK), "no program at %r" % tessaly_program
    base = tempfile.mkdtemp(prefix="tedges-", dir="/tmp")
    rig = Desktop(base, tessaly_program, source_root)
    yield rig
    rig.stop()
    shutil.rmtree(base, ignore_errors=True)


def test_close_signal_in_the_first_moments_closes_with_status_0(desktop):
    rng = random.Random(7)
    folder = desktop.folder("early", mode=2, color=4)
    for run in range(16):
        sig = rng.choice([signal.SIGTERM, signal.SIGINT, signal.SIGHUP])
        started = time.monotonic()
        process = desktop.start(folder)
        # Between exec and a program's first instruction no program can own
        # a signal; on a loaded machine that gap has lasted 140 ms. The
        # signal goes once the program owns it, at the drawn time or later.
        wait_for("run %d: the close signals blocked or caught" % run, lambda: owns_signal(process.pid, sig), 10, 0.001)
        time.sleep(max(0.0, started + rng.uniform(0.0, 0.15) - time.monotonic()))
        process.send_signal(sig)
        status, err = finish(process)
        assert status == 0, "run %d, %s: status %d: %s" % (run, sig.name, status, err)
        settings = settings_of(folder)
        assert settings is not None and list(settings) == KEYS, "run %d: tessaly.ini holds %s" % (run, settings)
        assert (settings["mode"], settings["color"]) == (2, 4), "run %d: tessaly.ini holds %s" % (run, settings)


def test_burst_of_close_signals_closes_once_with_status_0(desktop):
    folder = desktop.folder("burst", mode=3, color=2)
    for run, delay in enumerate((0.3, 0.8, 1.5)):
        process = desktop.start(folder)
        time.sleep(delay)
        while process.poll() is None:
            try:
                process.send_signal(signal.SIGTERM)
            except ProcessLookupError:
                break
            time.sleep(0.002)
        status, err = finish(process)
        assert status == 0, "run %d: status %d: %s" % (run, status, err)
        settings = settings_of(folder)
        assert settings is not None and (settings["mode"], settings["color"]) == (3, 2), settings


def test_second_start_in_a_folder_brings_the_running_meter_to_the_front(desktop):
    folder = desktop.folder("shared", xpos=120, ypos=140)
    first = desktop.start(folder)
    meter = wait_for("the first meter", lambda: desktop.meter(first), 30)[0][0]
    # Something else in front, so that the hand-over has to raise the meter.
    other = subprocess.Popen(["xmessage", "-name", "tedges-front", "-geometry", "+500+500", "in front"],
                             env=desktop.env, stderr=subprocess.DEVNULL)
    desktop.processes.append(other)
    shown = wait_for("the other window",
                     lambda: desktop.x("xdotool", "search", "--onlyvisible", "--classname", "tedges-front").split(), 10)
    desktop.x("xdotool", "windowactivate", shown[-1])
    wait_for("the other window in front", lambda: desktop.active_window() != meter, 5)

    second = desktop.start(folder)
    status, err = finish(second, 15)
    assert status == 0 and err == "", "the second start: status %d: %s" % (status, err)
    wait_for("the first meter in front", lambda: desktop.active_window() == meter, 5)
    assert first.poll() is None, "the first meter ended"

    # Another folder: a meter of its own beside the first.
    beside = desktop.start(desktop.folder("elsewhere", xpos=600, ypos=400))
    wait_for("the meter of another folder", lambda: desktop.meter(beside), 30)
    assert first.poll() is None
    for process in (beside, first):
        process.send_signal(signal.SIGTERM)
        status, err = finish(process)
        assert status == 0, err
    other.kill()
    other.wait()


def test_a_missing_source_shows_a_box_and_says_why_in_one_line(desktop):
    folder = desktop.folder("nosource")
    process = desktop.start(folder, env={"PULSE_SOURCE": "no_such_source"})

    def box():
        for wid, _, _ in desktop.windows(process):
            if "_NET_WM_WINDOW_TYPE_DIALOG" in desktop.x("xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"):
                return wid
        assert process.poll() is None, "the program ended without a box"
        return None

    wid = wait_for("the box", box, 20)
    desktop.x("xdotool", "windowactivate", "--sync", wid)
    desktop.x("xdotool", "key", "--window", wid, "Return")
    status, err = finish(process)
    assert status == 1
    lines = err.splitlines()
    assert len(lines) == 1 and lines[0].startswith("tessaly: ") and '"no_such_source"' in lines[0], err
    assert settings_of(folder) is None, "a settings file was written"

