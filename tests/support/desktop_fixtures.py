"""pytest fixtures for the tests on the headless GNOME Shell and KDE Plasma
desktops (load with `-p desktop_fixtures` next to tessaly_fixtures).

  headless_desktop   one started desktop rig (gnome_rig / plasma_rig) for a
                     whole test file: parametrize it indirectly with a name of
                     desktop_rigs.RIGS and scope="module"; it holds a private
                     sound server and starts the program (MeterRun) in a fresh
                     working directory with start_meter(settings)

A desktop that is not installed fails the test: the CMake configuration
registers these tests only where the desktops are installed, in CI, or when
asked (TESSALY_DESKTOPS=1).
"""
import os
import re
import time

import pytest

from desktop_rigs import RIGS, availability
from desktop_session import DOUBLE_CLICK_INTERVAL, LABEL_GREY, METER_SIZE, TITLE
from headless_desktop import DesktopFailure, DesktopMissing, HeadlessDesktop, wait_for
from gnome_rig import GnomeRig
from xfce_panel import StatusNotifierBus


class DesktopTray(StatusNotifierBus):
    """The StatusNotifier calls on a desktop's bus. GNOME's AppIndicator
    watcher names items as "bus-name@/path", Plasma's as "bus-name/path"."""

    def items(self):
        items = []
        for entry in self.watcher_property("RegisteredStatusNotifierItems") or []:
            service, path = HeadlessDesktop._split_item(entry)
            items.append((service, path))
        return items

    def program_item(self, timeout=20):
        """The program's item (its title is the program's name)."""
        def mine():
            for item in self.items():
                try:
                    if self.item_property(item, "Title") == "Tessaly":
                        return item
                except Exception:
                    pass
            return None
        return wait_for("the program's StatusNotifier item", mine, timeout, interval=0.2)


class MeterRun:
    """One run of the program on a headless desktop, in its own working
    directory, over the rig's sound server."""

    def __init__(self, rig, work, process):
        self.rig = rig
        self.work = work
        self.process = process
        self.meter_id = None

    def output(self):
        try:
            with open(self.process.log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def check_running(self):
        if self.process.poll() is not None:
            raise DesktopFailure("the program ended with status %s: %s" % (self.process.returncode, self.output()))

    def windows(self):
        """(id, x, y, width, height, viewable) of the program's titled windows."""
        found = []
        for wid in self.rig.find_windows(TITLE, pid=self.process.pid, only_visible=False):
            g = self.rig.geometry(wid)
            if g is not None:
                found.append((wid,) + g)
        return found

    def wait_meter(self, timeout=30):
        def find():
            self.check_running()
            return next((w for w in self.windows()
                         if w[5] and w[3] >= METER_SIZE[0] and w[4] >= METER_SIZE[1]), None)
        self.meter_id = wait_for("the meter window", find, timeout)[0]
        return self.meter_id

    def geometry(self):
        """(x, y, width, height) of the meter, once it is mapped."""
        g = wait_for("the meter mapped", lambda: (lambda g: g if g and g[4] else None)(self.rig.geometry(self.meter_id)), 10)
        return g[:4]

    def wait_geometry(self, expected, what, timeout=5):
        try:
            return wait_for(what, lambda: self.geometry() == tuple(expected), timeout)
        except DesktopFailure:
            raise AssertionError("%s: the meter is at %s, not %s" % (what, self.geometry(), tuple(expected)))

    def state(self):
        return set(self.rig.wm_state(self.meter_id))

    def wait_state(self, present, absent=(), what="", timeout=5):
        def good():
            s = self.state()
            return set(present) <= s and not (set(absent) & s)
        try:
            wait_for(what, good, timeout)
        except DesktopFailure:
            raise AssertionError("%s: _NET_WM_STATE holds %s (wanted %s, not %s)"
                                 % (what, sorted(self.state()), sorted(present), sorted(absent)))

    def mapped(self):
        g = self.rig.geometry(self.meter_id)
        return bool(g and g[4])

    def wait_live(self, timeout=40):
        """Until the live meter runs: its grey frequency labels show."""
        def labels():
            self.check_running()
            x, y, _, _ = self.geometry()
            shot = self.rig.screenshot()
            return LABEL_GREY in {shot.getpixel((px, py)) for px in range(x + 8, x + 290) for py in range(y + 114, y + 122)}
        wait_for("the live meter", labels, timeout, interval=0.3)

    def settings(self):
        path = os.path.join(self.work, "tessaly.ini")
        with open(path, encoding="utf-8") as f:
            return f.read()

    def wait_exit(self, timeout=15):
        try:
            return self.process.wait(timeout)
        except Exception:
            raise AssertionError("the program did not end within %s s: %s" % (timeout, self.output()))


class DesktopUnderTest:
    """A started rig with a private sound server; start_meter() runs the
    program in a fresh working directory."""

    def __init__(self, name, rig, program, root):
        self.name = name
        self.rig = rig
        self.program = program
        self.root = root
        self.runs = 0
        sound = rig.private_dir("sound")
        out = rig.run([os.path.join(root, "scripts", "sound-server"), "start", sound], timeout=60).stdout
        exports = dict(line[len("export "):].split("=", 1) for line in out.splitlines() if line.startswith("export "))
        self.sound_dir = sound
        self.pulse_server = exports["PULSE_SERVER"].strip("'")
        if self.shell_pointer():
            # The shell drops the first key of a virtual keyboard it has just
            # made: make it now, with a key nobody reads.
            rig.keys("shift")
            self.rig.eval("const {Clutter, GLib} = imports.gi;"
                          "if (!global._testPointer) global._testPointer = Clutter.get_default_backend()"
                          ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
                          "global._testPointer.notify_absolute_motion(GLib.get_monotonic_time(), 1270, 790); true")

    def start_meter(self, settings=None, env=None):
        self.runs += 1
        work = self.rig.private_dir("work-%d" % self.runs)
        if settings is not None:
            self.rig.user_file(os.path.join(work, "tessaly.ini"), settings)
        # The program runs under Xwayland on the Wayland sessions, as on X11.
        full_env = {"PULSE_SERVER": self.pulse_server, "QT_QPA_PLATFORM": "xcb"}
        # The rig starts its user's programs with a clean environment: the
        # sanitizers' options of a sanitized build must be passed on.
        full_env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        full_env.update(env or {})
        process = self.rig.spawn([self.program], env=full_env, cwd=work, log="program-%d.log" % self.runs)
        return MeterRun(self.rig, work, process)

    def stop_sound(self):
        self.rig.run([os.path.join(self.root, "scripts", "sound-server"), "stop", self.sound_dir], timeout=60,
                     check_status=False)

    # ---- input: X tools on X displays, the shell's virtual devices on GNOME Wayland ----

    def click(self, x, y, button=1):
        self.rig.click(x, y, button)

    def keys(self, *names):
        self.rig.keys(*names)

    def shell_pointer(self):
        return isinstance(self.rig, GnomeRig) and self.rig.wayland

    def double_click(self, x, y):
        # Clear of the last click, or its first half ends a double-click
        # begun before; and the pointer over the meter before the presses.
        time.sleep(DOUBLE_CLICK_INTERVAL)
        if self.shell_pointer():
            pointer = ("const {Clutter, GLib} = imports.gi;"
                       "if (!global._testPointer) global._testPointer = Clutter.get_default_backend()"
                       ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
                       "const p = global._testPointer; let t = GLib.get_monotonic_time();")
            self.rig.eval(pointer + "p.notify_absolute_motion(t++, %d, %d); true" % (int(x), int(y)))
            time.sleep(0.3)
            presses = "".join("p.notify_button(t++, 1, Clutter.ButtonState.PRESSED);"
                              "p.notify_button(t++, 1, Clutter.ButtonState.RELEASED);" for _ in range(2))
            self.rig.eval(pointer + presses + " true")
        else:
            self.rig.x("xdotool", "mousemove", x, y)
            time.sleep(0.3)
            self.rig.x("xdotool", "click", "--repeat", "2", "--delay", "100", "1")

    def active_title(self):
        """The title of the window that has the keyboard."""
        if isinstance(self.rig, GnomeRig):
            return self.rig.focused_window_title()
        out = self.rig.x("xprop", "-root", "_NET_ACTIVE_WINDOW", check_status=False)
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        if not m or int(m.group(1), 16) == 0:
            return ""
        name = self.rig.x("xprop", "-id", m.group(1), "WM_NAME", check_status=False)
        m = re.search(r'= "(.*)"', name)
        return m.group(1) if m else ""


# The desktops by the ids their tests carry (none a part of another, so that
# -k picks one) and the rigs' names for them.
DESKTOP_IDS = {"gnome_wayland_appindicator": "gnome-wayland", "gnome_wayland_plain": "gnome-wayland-plain",
               "gnome_x11": "gnome-x11", "plasma_x11": "plasma-x11", "plasma_wayland": "plasma-wayland",
               "openbox_bare": "openbox", "openbox_xfce_panel": "openbox-xfce4-panel", "sway_xwayland": "sway"}


def installed_desktops():
    """The ids of the desktops installed here (the CMake configuration asks)."""
    runnable, _ = availability()
    return [i for i, name in DESKTOP_IDS.items() if name in runnable]


@pytest.fixture(scope="module")
def headless_desktop(request, tessaly_program, source_root):
    rig = RIGS[DESKTOP_IDS[request.param]]()
    try:
        rig.start()
    except DesktopMissing as missing:
        pytest.fail(str(missing), pytrace=False)
    failed = True
    try:
        began = time.monotonic()
        under_test = DesktopUnderTest(request.param, rig, tessaly_program, source_root)
        under_test.start_seconds = rig.start_seconds
        under_test.began = began
        yield under_test
        failed = request.session.testsfailed > 0
    finally:
        try:
            if "under_test" in locals():
                under_test.stop_sound()
        finally:
            rig.stop(failed=failed)
