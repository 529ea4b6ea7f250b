"""The real program on a private desktop: a display with window manager and
tray host (scripts/desktop-rig), a private sound server playing a tone
(scripts/sound-server), the program started in a fresh working directory, and
the X tools that drive and inspect it. Everything started here is stopped
again by pid.

A missing tool fails the test; nothing is ever skipped. The pytest fixtures
that hand these out are in tessaly_fixtures.py; scripts/demo and
bench/cost/measure use Session as a context manager."""

import io
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageGrab

from processes import stop_process

TOOLS = ["xdotool", "xprop", "xwininfo", "xsetroot", "xmessage", "Xvfb", "openbox", "trayer",
         "dbus-daemon", "pulseaudio", "pactl", "pacat", "sox"]

# The program's windows (meter, tray icon, message boxes) carry this title.
TITLE = "^Tessaly$"
METER_SIZE = (300, 150)
SCREEN_SIZE = (1280, 800)

CELL_OFF = (0x1E, 0x1E, 0x1E)
INTRO_CELL = (0x9F, 0x79, 0xEE)  # the intro's cells, 0xEE799F as a COLORREF
LABEL_GREY = (0xB4, 0xB4, 0xB4)
BLACK = (0, 0, 0)
WHITE = (0xFF, 0xFF, 0xFF)

# The root window's colour: what shows through where the meter is see-through.
ROOT_RGB = (0x20, 0x60, 0xC0)

# Cells of the meter window, in window pixels: 16 columns of 17 rows.
BAR_AREA = (7, 8, 7 + 18 * 16, 8 + 6 * 17)

# Qt's default double-click interval is 400 ms; a little more separates clicks.
DOUBLE_CLICK_INTERVAL = 0.5

# Between the keys that walk a menu, so that each submenu is open before the
# next key arrives.
MENU_KEY_DELAY = 60


class Failure(AssertionError):
    """What the harness raises when the desktop does not do what a test or
    a script (scripts/demo, bench/cost/measure) waits for."""


def xwininfo_place(text):
    """(x, y, width, height, viewable) of a window from what xwininfo says
    of it, or None when it says no such thing."""
    values = []
    for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        m = re.search(r"^\s*%s:\s+(-?\d+)" % label, text, re.M)
        if not m:
            return None
        values.append(int(m.group(1)))
    return tuple(values) + (re.search(r"^\s*Map State:\s+IsViewable", text, re.M) is not None,)


def wait_for(what, test, timeout=10.0, interval=0.05):
    """Polls test until it returns something true, and returns that; fails
    naming what."""
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def cell(i, j):
    """The top-left pixel of meter cell column i, row j, in window pixels."""
    return 7 + 18 * i, 8 + 6 * j


def parse_exports(text):
    """The variables of the rig scripts' `export NAME='value'` lines."""
    env = {}
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("export "):
            name, _, value = line[len("export "):].partition("=")
            parts = shlex.split(value)
            env[name] = parts[0] if parts else ""
    return env


class Screenshot:
    """A picture of a screen as 8-bit RGB (a Pillow image underneath)."""

    def __init__(self, image):
        self.image = image.convert("RGB")
        self.width, self.height = self.image.size

    @staticmethod
    def from_bytes(data):
        """From any file format Pillow reads (grim's PPM, a PNG)."""
        return Screenshot(Image.open(io.BytesIO(data)))

    @staticmethod
    def from_file(path):
        with Image.open(path) as image:
            return Screenshot(image)

    def pixel(self, x, y):
        return self.image.getpixel((x, y))

    def window_pixel(self, window, x, y):
        """The pixel at (x, y) of a window, in window pixels."""
        return self.pixel(window.x + x, window.y + y)

    def colours(self, left=0, top=0, right=None, bottom=None):
        """{colour: how many pixels} within the rectangle (clipped to the
        picture)."""
        box = (max(left, 0), max(top, 0), min(self.width if right is None else right, self.width),
               min(self.height if bottom is None else bottom, self.height))
        if box[2] <= box[0] or box[3] <= box[1]:
            return {}
        area = self.image.crop(box)
        return {colour: n for n, colour in area.getcolors(area.width * area.height)}

    def count(self, left, top, right, bottom, predicate):
        """How many pixels of the rectangle predicate accepts: asked once a
        colour, not once a pixel."""
        return sum(n for colour, n in self.colours(left, top, right, bottom).items() if predicate(colour))

    def rgb_bytes(self):
        """The pixels as red, green, blue bytes, rows top to bottom."""
        return self.image.tobytes()


class Window:
    """A window's place on the screen when it was looked at."""

    def __init__(self, wid, x, y, width, height, mapped):
        self.id = wid
        self.x, self.y, self.width, self.height = x, y, width, height
        self.mapped = mapped

    def center(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return "<window %d %dx%d+%d+%d %s>" % (self.id, self.width, self.height, self.x, self.y,
                                               "mapped" if self.mapped else "unmapped")


class Session:
    """A private desktop, a sound server (or, with sound=False, a place where
    none answers), a working directory for the program, and a recording
    stand-in for xdg-open on the PATH. tone=None leaves the server silent
    until play() gives it something; tray=False stops the rig's tray host;
    compositor=True adds picom for screenshots that show translucency; screen
    (width, height) gives the virtual screen another size than SCREEN_SIZE."""

    def __init__(self, program, root, sound=True, tone=(512, 8000), tray=True, compositor=False, screen=None):
        self.program = program
        self.root = root
        self.sound = sound
        self.tone = tone
        self.tray = tray
        self.compositor = compositor
        self.screen = tuple(screen) if screen is not None else SCREEN_SIZE
        self.dir = None
        self.env = dict(os.environ)
        self.programs = []
        self.helpers = []
        self.desktop_dir = None
        self.sound_dir = None
        self.sound_pid = None

    # ---- set-up and tear-down ----

    def missing_tools(self):
        return [t for t in TOOLS + (["picom"] if self.compositor else []) if shutil.which(t) is None]

    def start(self):
        """Starts it all; what did start is stopped again when a part fails."""
        try:
            return self._start()
        except BaseException:
            self.close(failed=True)
            raise

    def _start(self):
        missing = self.missing_tools()
        if missing:
            raise Failure("missing tools: %s (scripts/install-deps installs them)" % " ".join(missing))
        if not os.access(self.program, os.X_OK):
            raise Failure("no program at " + self.program)
        # Short: the rigs' sockets live below it.
        self.dir = tempfile.mkdtemp(prefix="tdesk-", dir="/tmp")
        self.work = os.path.join(self.dir, "work")
        os.mkdir(self.work)

        self.desktop_dir = os.path.join(self.dir, "x")
        options = ["--compositor"] if self.compositor else []
        options += ["--screen", "%dx%d" % self.screen]
        self.env.update(parse_exports(self._script("desktop-rig", "start", self.desktop_dir, *options)))
        if self.sound:
            self.sound_dir = os.path.join(self.dir, "s")
            self.env.update(parse_exports(self._script("sound-server", "start", self.sound_dir)))
            self.sound_pid = int(self.env["TESSALY_SOUND_SERVER_PID"])
            if self.tone is not None:
                self._script("sound-server", "tone", self.sound_dir, *map(str, self.tone))
        else:
            # An empty runtime directory, so that no server of the machine's
            # own session is found either.
            self.env["XDG_RUNTIME_DIR"] = os.path.join(self.dir, "nosound")
            os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
            self.env["PULSE_SERVER"] = "unix:" + os.path.join(self.dir, "nosound", "none")
        if not self.tray:
            self._stop_tray()
        self._set_root_colour(ROOT_RGB)

        self.opened_log = os.path.join(self.dir, "xdg-open.log")
        self.opener_env_log = self.opened_log + ".env"
        stub_dir = os.path.join(self.dir, "bin")
        os.mkdir(stub_dir)
        stub = os.path.join(stub_dir, "xdg-open")
        with open(stub, "w") as f:
            f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + shlex.quote(self.opened_log) + "\n")
            # What the program may set for itself but not for what it starts.
            f.write("printf '%s\\n' \"${QT_XCB_NO_MITSHM-(unset)}\" >> " + shlex.quote(self.opener_env_log) + "\n")
        os.chmod(stub, 0o755)
        self.env["PATH"] = stub_dir + os.pathsep + self.env.get("PATH", "")
        return self

    def close(self, failed):
        """Stops everything by pid; keeps the directory of a failed test."""
        for program in self.programs:
            stop_process(program.process)
        for helper in self.helpers:
            stop_process(helper)
        if self.sound_pid:
            # A hung server is let go on, so that it can end when told.
            _signal(self.sound_pid, signal.SIGCONT)
        if self.desktop_dir is not None:
            self._script("desktop-rig", "stop", self.desktop_dir, check_status=False)
        if self.sound_dir is not None:
            self._script("sound-server", "stop", self.sound_dir, check_status=False)
        if not failed and self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, kind, value, traceback):
        self.close(failed=kind is not None)
        if kind is not None:
            for title, text in self.report():
                sys.stderr.write("---- %s ----\n%s\n" % (title, text))
        return False

    def report(self):
        """What a failed test shows besides its assertion: (title, text)."""
        sections = [("output of run %d of the program" % (n + 1), program.output())
                    for n, program in enumerate(self.programs)]
        if self.dir is not None:
            sections.append(("kept to look at", self.dir))
        return sections

    def _script(self, name, *args, check_status=True):
        # A session of its own, as for everything that outlives the call: a
        # Ctrl-C at the terminal reaches only us, and what we started is then
        # stopped in order by pid instead of dying under its clients.
        result = subprocess.run([os.path.join(self.root, "scripts", name)] + list(args), env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60,
                                start_new_session=True)
        if check_status and result.returncode != 0:
            raise Failure("%s %s failed: %s" % (name, args[0], result.stderr.strip()))
        return result.stdout

    def _stop_tray(self):
        with open(os.path.join(self.desktop_dir, "pids")) as f:
            pids = [int(line.split()[1]) for line in f if line.split()[0] == "trayer"]
        assert len(pids) == 1, "the desktop rig started no tray host"
        os.kill(pids[0], signal.SIGTERM)
        owner = lambda: self._script("desktop-rig", "owner", self.desktop_dir, "_NET_SYSTEM_TRAY_S0").strip()
        wait_for("the tray host to go", lambda: owner() == "0", 5)

    def _set_root_colour(self, rgb):
        self.x("xsetroot", "-solid", "#%02x%02x%02x" % rgb)

    # ---- the sound server ----

    def play(self, path):
        """Plays a raw 65536 Hz mono 16-bit file over and over."""
        self._script("sound-server", "play", self.sound_dir, path)

    def hang_sound_server(self):
        _signal(self.sound_pid, signal.SIGSTOP)

    def kill_sound_server(self):
        _signal(self.sound_pid, signal.SIGKILL)

    # ---- the display ----

    def kill_display(self):
        """Kills the X server under the program, as a crashed or ended
        session does."""
        with open(os.path.join(self.desktop_dir, "pids")) as f:
            pids = [int(line.split()[1]) for line in f if line.split()[0] == "xvfb"]
        assert len(pids) == 1, "the desktop rig started no X server"
        _signal(pids[0], signal.SIGKILL)

    def restart_desktop(self):
        """A fresh display, window manager and tray host in place of the old ones."""
        self._script("desktop-rig", "stop", self.desktop_dir, check_status=False)
        self.env.update(parse_exports(self._script("desktop-rig", "start", self.desktop_dir,
                                                   *(["--compositor"] if self.compositor else []))))
        self._set_root_colour(ROOT_RGB)

    # ---- the working directory ----

    def settings_path(self):
        return os.path.join(self.work, "tessaly.ini")

    def write_settings(self, xpos=50, ypos=50, top=0, mode=1, mouse=0, transparent=0, color=1):
        with open(self.settings_path(), "w", encoding="utf-8") as f:
            f.write("xpos %d\nypos %d\ntop %d\nmode %d\nmouse %d\ntransparent %d\ncolor %d\n"
                    % (xpos, ypos, top, mode, mouse, transparent, color))

    def settings_text(self):
        """The settings file as it is, or None when there is none."""
        if not os.path.exists(self.settings_path()):
            return None
        with open(self.settings_path(), encoding="utf-8") as f:
            return f.read()

    def read_settings(self):
        """The settings file as it is; fails when there is none."""
        text = self.settings_text()
        assert text is not None, "no settings file in the working directory"
        return text

    def settings(self):
        """The values of the settings file's first seven lines by name, or None."""
        text = self.settings_text()
        if text is None:
            return None
        return {m.group(1): int(m.group(2)) for m in
                (re.match(r"(\w+) (-?\d+)", line) for line in text.split("\n")[:7]) if m}

    def opened_addresses(self):
        """What the program gave xdg-open, one entry a start."""
        return _lines_of(self.opened_log)

    def opener_image_choices(self):
        """What QT_XCB_NO_MITSHM held for xdg-open, one entry a start;
        "(unset)" where it was not set."""
        return _lines_of(self.opener_env_log)

    # ---- the program ----

    def start_program(self, *args, env=None, cwd=None):
        """Starts the program with arguments args; env holds variables to set
        for this run only; cwd is its working directory (the session's own
        unless given)."""
        program = Program(self, os.path.join(self.dir, "program-%d.log" % len(self.programs)), args, env, cwd)
        self.programs.append(program)
        return program

    # ---- X ----

    def x(self, *command, check_status=True):
        """Runs an X tool on the private display; its output."""
        command = [str(c) for c in command]
        result = subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=30)
        if check_status and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(command), result.stderr.strip()))
        return result.stdout

    def geometry(self, wid):
        """The window's place now, or None when it cannot be looked at."""
        place = xwininfo_place(self.x("xwininfo", "-id", wid, check_status=False))
        return Window(int(wid), *place) if place is not None else None

    def is_mapped(self, wid):
        """True or False, or None while the window cannot be looked at."""
        g = self.geometry(wid)
        return None if g is None else g.mapped

    def prop(self, wid, name):
        args = ["xprop", "-root", name] if wid is None else ["xprop", "-id", wid, name]
        return self.x(*args, check_status=False)

    def wm_state(self, wid):
        return re.findall(r"_NET_WM_STATE_\w+", self.prop(wid, "_NET_WM_STATE"))

    def stacking(self):
        """Managed windows from bottom to top."""
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.prop(None, "_NET_CLIENT_LIST_STACKING"))]

    def active_window(self):
        m = re.search(r"0x[0-9a-f]+", self.prop(None, "_NET_ACTIVE_WINDOW"))
        return int(m.group(0), 16) if m else 0

    def is_above(self, upper, lower):
        order = self.stacking()
        assert upper in order and lower in order, "window not managed: %s" % order
        return order.index(upper) > order.index(lower)

    def screenshot(self):
        return Screenshot(ImageGrab.grab(xdisplay=self.env["DISPLAY"]))

    def mouse_to(self, x, y):
        self.x("xdotool", "mousemove", x, y)

    def click(self, x, y, button=1):
        self.mouse_to(x, y)
        time.sleep(0.1)
        self.x("xdotool", "click", button)
        time.sleep(0.2)

    def double_click(self, x, y):
        self.mouse_to(x, y)
        time.sleep(0.1)
        self.x("xdotool", "click", "--repeat", 2, "--delay", 80, 1)

    def drag(self, x, y, dx, dy, steps=10, pause=0.03):
        """Press, move and release as separate steps, as a hand would."""
        self.mouse_to(x, y)
        time.sleep(0.1)
        self.x("xdotool", "mousedown", 1)
        time.sleep(0.1)
        for k in range(1, steps + 1):
            self.mouse_to(x + dx * k // steps, y + dy * k // steps)
            time.sleep(pause)
        time.sleep(0.1)
        self.x("xdotool", "mouseup", 1)
        time.sleep(0.3)

    def key(self, *keys, delay=None):
        self.x("xdotool", "key", *(["--delay", delay] if delay is not None else []), *keys)

    def activate(self, wid):
        self.x("xdotool", "windowactivate", "--sync", wid)
        time.sleep(0.2)

    def window_below(self, x, y, w, h):
        """A plain white window to catch what falls through ours."""
        # xmessage sets no _NET_WM_PID: a title of its own tells it apart.
        title = "below-%d" % len(self.helpers)
        process = subprocess.Popen(["xmessage", "-title", title, "-geometry", "%dx%d+%d+%d" % (w, h, x, y),
                                    "-bg", "white", "-fg", "white", "below"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.helpers.append(process)
        def find():
            for w in self.x("xdotool", "search", "--name", "^%s$" % title,
                            check_status=False).split():
                g = self.geometry(w)
                if g and g.mapped and g.width > 50:
                    return g.id
            return None
        return wait_for("the xmessage window", find)


class Program:
    """One run of the program in the session's working directory (or cwd),
    with arguments args, its output in a log of its own."""

    def __init__(self, session, log_path, args=(), env=None, cwd=None):
        self.session = session
        self.log_path = log_path
        with open(log_path, "w") as log:
            self.process = subprocess.Popen([session.program, *args], cwd=cwd or session.work,
                                            env=dict(session.env, **(env or {})), stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.meter_id = None
        self.icon_id = None

    def running(self):
        # poll() also reaps an ended program, which would stay a zombie otherwise.
        return self.process.poll() is None

    def output(self):
        try:
            with open(self.log_path) as f:
                return f.read()
        except OSError:
            return ""

    def check_running(self):
        assert self.running(), "the program ended with status %s: %s" % (self.process.returncode, self.output())

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %.1f s" % timeout)

    def windows(self, name=None):
        """The program's windows, mapped or not (those with a title matching
        name only), as they are now."""
        s = self.session
        # --all: the window must have the pid and a title that name matches;
        # without it either one is enough, and another program's window of
        # the same title (a second instance) comes back too.
        ids = s.x("xdotool", "search", "--all", "--pid", self.process.pid, *(["--name", name] if name else []),
                  check_status=False).split()
        return [g for g in map(s.geometry, ids) if g is not None]

    def wait_meter(self, timeout=20):
        """The program's mapped window of meter size (or larger: full screen)."""
        def find():
            for g in self.windows(TITLE):
                if g.mapped and g.width >= METER_SIZE[0] and g.height >= METER_SIZE[1]:
                    return g
            self.check_running()
            return None
        meter = wait_for("the meter window", find, timeout)
        self.meter_id = meter.id
        return meter

    def wait_icon(self, timeout=15):
        """The program's small mapped window, docked by the tray host along
        the top edge of the screen."""
        def find():
            return next((g for g in self.windows() if g.mapped and 1 < g.width <= 48 and g.height <= 48
                         and g.y < 30), None)
        icon = wait_for("the tray icon", find, timeout)
        self.icon_id = icon.id
        return icon

    def wait_started(self, tray=True):
        meter = self.wait_meter(30)
        if tray:
            self.wait_icon(15)
        return meter

    def meter(self):
        return self.session.geometry(self.meter_id)

    def icon(self):
        return self.session.geometry(self.icon_id)

    def wait_labels(self, timeout=40):
        """Waits until the live meter runs: its grey frequency labels appear."""
        def labels():
            g = self.meter()
            shot = self.session.screenshot()
            return g is not None and LABEL_GREY in shot.colours(g.x + 8, g.y + 114, g.x + 290, g.y + 122)
        wait_for("the live meter", labels, timeout, interval=0.25)

    def count_in_bars(self, predicate):
        """How many pixels of the meter's cell area predicate accepts."""
        m = self.meter()
        assert m is not None, "the meter window is gone"
        shot = self.session.screenshot()
        left, top, right, bottom = BAR_AREA
        return shot.count(m.x + left, m.y + top, m.x + right, m.y + bottom, predicate)

    # ---- menus ----

    def popups(self):
        """Open menus and dialogs: mapped windows other than the meter and the icon."""
        return [w for w in self.windows() if w.mapped and w.id not in (self.meter_id, self.icon_id)]

    def open_tray_menu(self):
        assert not self.popups(), "a popup is already open: %s" % self.popups()
        # A press within the double-click interval of the last click on the
        # icon is taken as part of a double-click, not as a new right click.
        time.sleep(DOUBLE_CLICK_INTERVAL)
        x, y = self.icon().center()
        self.session.click(x, y, button=3)
        return wait_for("the tray menu", self.popups, 5)[0]

    def open_window_menu(self, x, y):
        self.session.click(x, y, button=3)
        return wait_for("the window's menu", self.popups, 5)[0]

    def choose(self, main_keys, sub_keys=None):
        """Walks the open menu by keyboard; sub_keys go to the submenu that
        main_keys open."""
        menus = {w.id for w in self.popups()}
        self.session.key(*main_keys, delay=MENU_KEY_DELAY)
        if sub_keys is not None:
            wait_for("the submenu", lambda: len(self.popups()) == 2, 5)
            menus |= {w.id for w in self.popups()}
            self.session.key(*sub_keys, delay=MENU_KEY_DELAY)
        # What the command opens (the about box) may stay.
        wait_for("the menu to close", lambda: not self.running() or not menus & {w.id for w in self.popups()}, 5)

    def submenu_checks(self, main_keys, rows):
        """Opens a submenu of the tray menu and returns the rows (from 0)
        that carry a check mark, then closes the menus."""
        self.open_tray_menu()
        self.session.key(*main_keys, delay=MENU_KEY_DELAY)
        popups = wait_for("the submenu", lambda: (lambda p: p if len(p) == 2 else None)(self.popups()), 5)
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
        self.session.key("Escape", "Escape", delay=MENU_KEY_DELAY)
        wait_for("the menus to close", lambda: not self.popups(), 5)
        return checked


def _lines_of(path):
    """A log's lines; none while nothing has written it."""
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def _signal(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass
