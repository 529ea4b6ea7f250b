"""The real program on a private desktop: a display with window manager and
tray (scripts/desktop-rig), a private sound server (scripts/sound-server), the
program started in a fresh working directory, and the X tools that drive and
inspect it. Everything started here is stopped by pid at the end.

A missing tool fails the test; nothing is ever skipped."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOOLS = ["xdotool", "xprop", "xwininfo", "import", "xmessage", "Xvfb", "openbox", "trayer",
         "dbus-daemon", "pulseaudio", "pactl", "pacat", "sox"]

METER_SIZE = (300, 150)
CELL_OFF = (0x1E, 0x1E, 0x1E)
INTRO_CELL = (0x9F, 0x79, 0xEE)  # the intro's cells, 0xEE799F as a COLORREF
LABEL_GREY = (0xB4, 0xB4, 0xB4)
BLACK = (0, 0, 0)
WHITE = (0xFF, 0xFF, 0xFF)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, test, timeout=10.0, interval=0.05):
    """Polls test until it returns something true; fails naming what."""
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def cell(i, j):
    """The top-left pixel of meter cell column i, row j."""
    return 7 + 18 * i, 8 + 6 * j


class Screenshot:
    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        k = (y * self.width + x) * 3
        return tuple(self.data[k:k + 3])


class Desktop:
    def __init__(self, compositor=False):
        parser = argparse.ArgumentParser()
        parser.add_argument("--app", required=True)
        parser.add_argument("--root", required=True)
        args = parser.parse_args()
        self.app_path = args.app
        self.root = args.root
        self.compositor = compositor
        self.dir = None
        self.env = None
        self.app = None
        self.helpers = []
        self.sound_dir = None
        self.sound_pid = None

    # ---- set-up and tear-down ----

    def __enter__(self):
        missing = [t for t in TOOLS + (["picom"] if self.compositor else []) if shutil.which(t) is None]
        check(not missing, "missing tools: %s (scripts/install-deps installs them)" % " ".join(missing))
        check(os.access(self.app_path, os.X_OK), "no program at " + self.app_path)
        self.dir = tempfile.mkdtemp(prefix="tdesk-", dir="/tmp")
        self.env = dict(os.environ)
        args = ["start", os.path.join(self.dir, "x")] + (["--compositor"] if self.compositor else [])
        self._take_exports(self._script("desktop-rig", *args))
        self.work = os.path.join(self.dir, "work")
        os.mkdir(self.work)
        return self

    def __exit__(self, kind, value, traceback):
        if self.app is not None and self.app.poll() is None:
            self._stop_process(self.app)
        for helper in self.helpers:
            self._stop_process(helper)
        if self.sound_dir is not None:
            if self.sound_pid:
                self._signal(self.sound_pid, signal.SIGCONT)
            self._script("desktop-rig", "stop", os.path.join(self.dir, "x"), check_status=False)
            self._script("sound-server", "stop", self.sound_dir, check_status=False)
        elif self.dir is not None:
            self._script("desktop-rig", "stop", os.path.join(self.dir, "x"), check_status=False)
        if kind is not None and self.app is not None:
            sys.stderr.write("---- program output ----\n" + self.app_output() + "\n")
        if self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _script(self, name, *args, check_status=True):
        result = subprocess.run([os.path.join(self.root, "scripts", name)] + list(args), env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        if check_status and result.returncode != 0:
            raise Failure("%s %s failed: %s" % (name, args[0], result.stderr.strip()))
        return result.stdout

    def _take_exports(self, text):
        for name, value in re.findall(r"^export (\w+)='?([^'\n]*)'?$", text, re.M):
            self.env[name] = value

    @staticmethod
    def _signal(pid, sig):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass

    @staticmethod
    def _stop_process(process):
        if process.poll() is not None:
            return
        process.terminate()
        try:
            process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=3)

    def start_sound(self, frequency=512, amplitude=8000):
        self.sound_dir = os.path.join(self.dir, "s")
        self._take_exports(self._script("sound-server", "start", self.sound_dir))
        self.sound_pid = int(self.env["TESSALY_SOUND_SERVER_PID"])
        self._script("sound-server", "tone", self.sound_dir, str(frequency), str(amplitude))

    def no_sound_server(self):
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.dir, "nosound")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.dir, "nosound", "none")

    def hang_sound_server(self):
        self._signal(self.sound_pid, signal.SIGSTOP)

    def write_settings(self, xpos=50, ypos=50, top=0, mode=1, mouse=0, transparent=0, color=1):
        with open(os.path.join(self.work, "tessaly.ini"), "w") as f:
            f.write("xpos %d\nypos %d\ntop %d\nmode %d\nmouse %d\ntransparent %d\ncolor %d\n"
                    % (xpos, ypos, top, mode, mouse, transparent, color))

    def settings(self):
        path = os.path.join(self.work, "tessaly.ini")
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        return {m.group(1).decode(): int(m.group(2)) for m in
                (re.match(rb"(\w+) (-?\d+)", line) for line in lines[:7]) if m}

    # ---- the program ----

    def start_app(self):
        self.log = open(os.path.join(self.dir, "app.log"), "w")
        self.app = subprocess.Popen([self.app_path], cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=self.log, stderr=subprocess.STDOUT)
        self.started = time.monotonic()

    def app_output(self):
        try:
            with open(os.path.join(self.dir, "app.log")) as f:
                return f.read()
        except OSError:
            return ""

    def wait_exit(self, timeout):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %.1f s" % timeout)

    def windows(self, name="^Tessaly$"):
        result = self.x("xdotool", "search", "--pid", str(self.app.pid), "--name", name, check_status=False)
        return [int(w) for w in result.split()]

    def meter_window(self, timeout=20):
        """The program's mapped window of meter size (or larger: full screen)."""
        def find():
            for w in self.windows():
                g = self.geometry(w)
                if g and g["mapped"] and g["w"] >= METER_SIZE[0] and g["h"] >= METER_SIZE[1]:
                    return w
            check(self.app.poll() is None, "the program ended: %s" % self.app_output())
            return None
        return wait_for("the meter window", find, timeout)

    def tray_icon(self):
        """The program's small mapped window inside the tray host, or None."""
        for w in self.windows():
            g = self.geometry(w)
            if g and g["mapped"] and g["w"] <= 48 and g["h"] <= 48 and g["w"] > 1:
                return w
        return None

    # ---- X ----

    def x(self, *command, check_status=True):
        result = subprocess.run(list(command), env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=30)
        if check_status and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(command), result.stderr.strip()))
        return result.stdout

    def geometry(self, window):
        text = self.x("xwininfo", "-id", str(window), check_status=False)
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("w", "Width"), ("h", "Height")):
            m = re.search(r"^\s*%s:\s+(-?\d+)" % label, text, re.M)
            if not m:
                return None
            values[key] = int(m.group(1))
        values["mapped"] = "IsViewable" in text
        return values

    def prop(self, window, name):
        args = ["xprop", "-root", name] if window is None else ["xprop", "-id", str(window), name]
        return self.x(*args, check_status=False)

    def wm_state(self, window):
        return re.findall(r"_NET_WM_STATE_\w+", self.prop(window, "_NET_WM_STATE"))

    def stacking(self):
        """Managed windows from bottom to top."""
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.prop(None, "_NET_CLIENT_LIST_STACKING"))]

    def active_window(self):
        m = re.search(r"0x[0-9a-f]+", self.prop(None, "_NET_ACTIVE_WINDOW"))
        return int(m.group(0), 16) if m else 0

    def is_above(self, upper, lower):
        order = self.stacking()
        check(upper in order and lower in order, "window not managed: %s" % order)
        return order.index(upper) > order.index(lower)

    def screenshot(self):
        data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30).stdout
        check(len(data) == 1280 * 800 * 3, "screenshot of %d bytes" % len(data))
        return Screenshot(data, 1280, 800)

    def mouse_to(self, x, y):
        self.x("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1):
        self.mouse_to(x, y)
        time.sleep(0.1)
        self.x("xdotool", "click", str(button))
        time.sleep(0.2)

    def double_click(self, x, y):
        self.mouse_to(x, y)
        time.sleep(0.1)
        self.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def drag(self, x, y, dx, dy, steps=10):
        """Press, move and release as separate steps, as a hand would."""
        self.mouse_to(x, y)
        time.sleep(0.1)
        self.x("xdotool", "mousedown", "1")
        time.sleep(0.1)
        for k in range(1, steps + 1):
            self.mouse_to(x + dx * k // steps, y + dy * k // steps)
            time.sleep(0.03)
        time.sleep(0.1)
        self.x("xdotool", "mouseup", "1")
        time.sleep(0.3)

    def key(self, *keys):
        self.x("xdotool", "key", *keys)

    def activate(self, window):
        self.x("xdotool", "windowactivate", "--sync", str(window))
        time.sleep(0.2)

    def window_below(self, x, y, w, h):
        """A plain white window to catch what falls through ours."""
        process = subprocess.Popen(["xmessage", "-geometry", "%dx%d+%d+%d" % (w, h, x, y), "-bg", "white",
                                    "-fg", "white", "below"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.helpers.append(process)
        def find():
            ids = self.x("xdotool", "search", "--pid", str(process.pid), "--class", "Xmessage",
                         check_status=False).split()
            for w in ids:
                g = self.geometry(int(w))
                if g and g["mapped"] and g["w"] > 50:
                    return int(w)
            return None
        return wait_for("the xmessage window", find)

    def meter_pixel(self, shot, window_geometry, x, y):
        return shot.pixel(window_geometry["x"] + x, window_geometry["y"] + y)

    def wait_for_meter(self, window, timeout=40):
        """Waits until the live meter runs: its grey frequency labels appear."""
        def labels():
            g = self.geometry(window)
            shot = self.screenshot()
            return any(self.meter_pixel(shot, g, x, y) == LABEL_GREY
                       for x in range(8, 290) for y in range(114, 122))
        wait_for("the live meter", labels, timeout, interval=0.25)


def run(test, compositor=False):
    try:
        with Desktop(compositor) as desktop:
            test(desktop)
    except Failure as failure:
        print("FAILED: %s" % failure)
        sys.exit(1)
    print("passed")
