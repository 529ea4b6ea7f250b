"""The real program on a private X desktop (window manager and tray host) with
a private sound server playing a tone, driven with xdotool and watched through
screenshots. Everything started here is stopped again by pid."""

import ctypes
import ctypes.util
import os
import shlex
import shutil
import signal
import subprocess
import tempfile
import time

REQUIRED_TOOLS = ["xdotool", "xwininfo", "import", "Xvfb", "openbox", "trayer", "pulseaudio", "pactl", "sox"]

# Qt's default double-click interval is 400 ms; a little more separates clicks.
DOUBLE_CLICK_INTERVAL = 0.5

# The root window's colour: what shows through where the meter is see-through.
ROOT_RGB = (0x20, 0x60, 0xC0)

# Cells of the meter window, in window pixels: 16 columns of 17 rows.
BAR_AREA = (7, 8, 7 + 18 * 16, 8 + 6 * 17)


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def wait_for(predicate, timeout, what, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def parse_exports(text):
    env = {}
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("export "):
            name, _, value = line[len("export "):].partition("=")
            parts = shlex.split(value)
            env[name] = parts[0] if parts else ""
    return env


class Image:
    """A screenshot as 24-bit RGB."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels

    @staticmethod
    def from_ppm(data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", "screenshot is not an 8-bit PPM")
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, data[pos + 1:pos + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def count(self, left, top, right, bottom, predicate):
        n = 0
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                if predicate(self.pixel(x, y)):
                    n += 1
        return n


class Window:
    def __init__(self, wid, x, y, width, height, mapped):
        self.id = wid
        self.x, self.y, self.width, self.height = x, y, width, height
        self.mapped = mapped

    def center(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return f"<window {self.id} {self.width}x{self.height}+{self.x}+{self.y} {'mapped' if self.mapped else 'unmapped'}>"


class Session:
    """A private desktop and sound server, a working directory for the
    program, and a recording stand-in for xdg-open on the PATH."""

    def __init__(self, root, program, tray=True):
        self.root = root
        self.program = program
        self.tray = tray
        self.base = tempfile.mkdtemp(prefix="tessaly-shell-")
        self.workdir = os.path.join(self.base, "work")
        os.mkdir(self.workdir)
        self.opened_log = os.path.join(self.base, "xdg-open.log")
        self.env = dict(os.environ)
        self.processes = []
        self.desktop_started = False
        self.sound_started = False

    def __enter__(self):
        missing = [t for t in REQUIRED_TOOLS if shutil.which(t) is None]
        check(not missing, f"missing tools: {' '.join(missing)} (scripts/install-deps installs them)")
        rig = os.path.join(self.root, "scripts", "desktop-rig")
        sound = os.path.join(self.root, "scripts", "sound-server")
        self.desktop_started = True
        self.env.update(parse_exports(self._run([rig, "start", os.path.join(self.base, "x")])))
        self.sound_started = True
        self.env.update(parse_exports(self._run([sound, "start", os.path.join(self.base, "snd")])))
        self._run([sound, "tone", os.path.join(self.base, "snd"), "512", "8000"])
        if not self.tray:
            self._stop_tray()
        self._set_root_colour(ROOT_RGB)

        stub_dir = os.path.join(self.base, "bin")
        os.mkdir(stub_dir)
        stub = os.path.join(stub_dir, "xdg-open")
        with open(stub, "w") as f:
            f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + shlex.quote(self.opened_log) + "\n")
        os.chmod(stub, 0o755)
        self.env["PATH"] = stub_dir + os.pathsep + self.env.get("PATH", "")
        return self

    def __exit__(self, *exc):
        for p in self.processes:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        if self.sound_started:
            subprocess.run([os.path.join(self.root, "scripts", "sound-server"), "stop",
                            os.path.join(self.base, "snd")], env=self.env)
        if self.desktop_started:
            subprocess.run([os.path.join(self.root, "scripts", "desktop-rig"), "stop",
                            os.path.join(self.base, "x")], env=self.env)
        if exc[0] is None:
            shutil.rmtree(self.base, ignore_errors=True)
        else:
            print(f"kept {self.base} to look at")
        return False

    def _run(self, argv):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True)
        check(result.returncode == 0, f"{' '.join(argv)} failed: {result.stderr.strip()}")
        return result.stdout

    def _stop_tray(self):
        rig_dir = os.path.join(self.base, "x")
        with open(os.path.join(rig_dir, "pids")) as f:
            pids = [int(line.split()[1]) for line in f if line.split()[0] == "trayer"]
        check(len(pids) == 1, "the desktop rig started no tray host")
        os.kill(pids[0], signal.SIGTERM)
        owner = lambda: self._run([os.path.join(self.root, "scripts", "desktop-rig"), "owner", rig_dir,
                                   "_NET_SYSTEM_TRAY_S0"]).strip()
        wait_for(lambda: owner() == "0", 5, "the tray host to go")

    def _set_root_colour(self, rgb):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        check(display, "cannot open the test display")
        root = x11.XDefaultRootWindow(display)
        x11.XSetWindowBackground(display, root, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])
        x11.XClearWindow(display, root)
        x11.XCloseDisplay(display)

    # ---- the settings file ----

    def settings_path(self):
        return os.path.join(self.workdir, "tessaly.ini")

    def write_settings(self, text):
        with open(self.settings_path(), "w", encoding="utf-8") as f:
            f.write(text)

    def read_settings(self):
        with open(self.settings_path(), encoding="utf-8") as f:
            return f.read()

    def opened_addresses(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return f.read().splitlines()

    # ---- input and screen ----

    def xdotool(self, *args):
        self._run(["xdotool", *map(str, args)])

    def keys(self, *names):
        self.xdotool("key", "--delay", "60", *names)

    def click(self, x, y, button=1, repeat=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("click", "--repeat", repeat, "--delay", 90, button)

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, capture_output=True,
                              check=True).stdout
        return Image.from_ppm(data)

    def start_program(self):
        app = Program(self)
        self.processes.append(app.process)
        return app


class Program:
    """One run of the program in the session's working directory."""

    def __init__(self, session):
        self.session = session
        self.log = open(os.path.join(session.base, f"program-{len(session.processes)}.log"), "w")
        self.process = subprocess.Popen([session.program], cwd=session.workdir, env=session.env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.meter_id = None
        self.icon_id = None

    def windows(self):
        """Every window of the program with its geometry, mapped or not."""
        result = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)], env=self.session.env,
                                capture_output=True, text=True)
        windows = []
        for wid in result.stdout.split():
            info = subprocess.run(["xwininfo", "-id", wid], env=self.session.env, capture_output=True, text=True)
            if info.returncode != 0:
                continue
            fields = {}
            for line in info.stdout.splitlines():
                name, _, value = line.strip().partition(":")
                fields[name] = value.strip()
            try:
                windows.append(Window(int(wid), int(fields["Absolute upper-left X"]),
                                      int(fields["Absolute upper-left Y"]), int(fields["Width"]),
                                      int(fields["Height"]), fields["Map State"] == "IsViewable"))
            except (KeyError, ValueError):
                continue
        return windows

    def running(self):
        return self.process.poll() is None

    def _find(self, wid):
        for w in self.windows():
            if w.id == wid:
                return w
        return None

    def meter(self):
        return self._find(self.meter_id)

    def icon(self):
        return self._find(self.icon_id)

    def wait_started(self, tray=True):
        def meter():
            check(self.running(), f"the program ended at start with status {self.process.returncode}")
            return next((w for w in self.windows() if w.mapped and w.width >= 200 and w.height >= 100), None)
        self.meter_id = wait_for(meter, 30, "the meter window").id
        if tray:
            # The tray host docks the icon along the top edge of the screen.
            icon = lambda: next((w for w in self.windows() if w.mapped and w.width <= 48 and w.height <= 48
                                 and w.y < 30), None)
            self.icon_id = wait_for(icon, 15, "the tray icon").id
        return self.meter()

    def popups(self):
        """Open menus and dialogs: mapped windows other than the meter and the icon."""
        return [w for w in self.windows() if w.mapped and w.id not in (self.meter_id, self.icon_id)]

    def meter_image(self):
        m = self.meter()
        shot = self.session.screenshot()
        return shot, m

    def count_in_bars(self, predicate):
        shot, m = self.meter_image()
        left, top, right, bottom = BAR_AREA
        return shot.count(m.x + left, m.y + top, m.x + right, m.y + bottom, predicate)

    def open_tray_menu(self):
        check(not self.popups(), f"a popup is already open: {self.popups()}")
        # A press within the double-click interval of the last click on the
        # icon is taken as part of a double-click, not as a new right click.
        time.sleep(DOUBLE_CLICK_INTERVAL)
        x, y = self.icon().center()
        self.session.click(x, y, button=3)
        return wait_for(lambda: self.popups(), 5, "the tray menu")[0]

    def open_window_menu(self, x, y):
        self.session.click(x, y, button=3)
        return wait_for(lambda: self.popups(), 5, "the window's menu")[0]

    def choose(self, main_keys, sub_keys=None):
        """Walks the open menu by keyboard; sub_keys go to the submenu that
        main_keys open."""
        menus = {w.id for w in self.popups()}
        self.session.keys(*main_keys)
        if sub_keys is not None:
            wait_for(lambda: len(self.popups()) == 2, 5, "the submenu")
            menus |= {w.id for w in self.popups()}
            self.session.keys(*sub_keys)
        # What the command opens (the about box) may stay.
        wait_for(lambda: not self.running() or not menus & {w.id for w in self.popups()}, 5, "the menu to close")

    def submenu_checks(self, main_keys, rows):
        """Opens a submenu of the tray menu and returns the rows (from 0)
        that carry a check mark, then closes the menus."""
        self.open_tray_menu()
        self.session.keys(*main_keys)
        popups = wait_for(lambda: (lambda p: p if len(p) == 2 else None)(self.popups()), 5, "the submenu")
        time.sleep(0.3)
        sub = min(popups, key=lambda w: w.height)
        shot = self.session.screenshot()
        checked = []
        for row in range(rows):
            centre = sub.y + (2 * row + 1) * sub.height // (2 * rows)
            band = [shot.pixel(x, y) for y in range(centre - 4, centre + 5) for x in range(sub.x + 2, sub.x + 26)]
            background = max(set(band), key=band.count)
            ink = sum(1 for p in band if sum(abs(a - b) for a, b in zip(p, background)) > 90)
            if ink > 8:
                checked.append(row)
        self.session.keys("Escape", "Escape")
        wait_for(lambda: not self.popups(), 5, "the menus to close")
        return checked

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"the program did not end within {timeout} s")


def is_grey_cell(p):
    return all(0x16 <= c <= 0x26 for c in p)


def is_white(p):
    return min(p) >= 0xF0


def is_green(p):
    r, g, b = p
    return g >= 0x90 and g >= r + 0x40 and g >= b + 0x60


def is_root(p):
    return p == ROOT_RGB


def run(main):
    """Runs a test function, reporting a failure as exit status 1."""
    import argparse
    import sys
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    try:
        args.program = os.path.abspath(args.program)
        main(args)
    except TestFailure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
    print("PASSED")
