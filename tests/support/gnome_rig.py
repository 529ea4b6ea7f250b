"""GNOME Shell, headless, for display tests: on Wayland with Xwayland
(GnomeRig(wayland=True), the default) or on X11 over Xvfb (wayland=False),
with the AppIndicator extension (a StatusNotifier host) or without it.

The shell runs as the rig's user on a session bus of its own, with a second
private bus standing in for the system bus (the shell looks for logind and
dies without one). A small user extension turns on unsafe mode, so that the
test may use the shell's Eval and Screenshot calls; keys and clicks go
through Clutter's virtual input devices from Eval on Wayland, xdotool on X11.

    with GnomeRig(appindicator=True) as gnome:
        program = gnome.spawn([path], cwd=gnome.private_dir("work"))
        wid = gnome.wait_window("^Tessaly$")
        gnome.wm_state(wid); gnome.screenshot(); gnome.keys("Escape")
"""

import glob
import json
import os
import re

import dbus

from headless_desktop import HeadlessDesktop, check

APPINDICATOR = "ubuntu-appindicators@ubuntu.com"
UNSAFE = "unsafe-mode@tessaly.test"
UNSAFE_METADATA = {"uuid": UNSAFE, "name": "Unsafe mode for tests", "description": "Opens Eval and Screenshot",
                   "shell-version": ["43", "44", "45", "46", "47"]}
UNSAFE_EXTENSION = """\
// The test drives the shell through Eval and Screenshot, which answer only
// trusted callers unless unsafe mode is on.
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() { global.context.unsafe_mode = false; }
"""


class GnomeRig(HeadlessDesktop):
    TOOLS = ["gnome-shell", "gsettings", "gjs", "Xwayland", "Xvfb", "import"]

    def __init__(self, wayland=True, appindicator=True, **kwargs):
        super().__init__(**kwargs)
        self.wayland = wayland
        self.appindicator = appindicator
        self.NAME = "GNOME Shell (%s%s)" % ("Wayland" if wayland else "X11",
                                            ", AppIndicator" if appindicator else "")
        self.shell = None
        self.wayland_display = None

    def missing_tools(self):
        missing = super().missing_tools()
        if self.appindicator and not os.path.isdir("/usr/share/gnome-shell/extensions/" + APPINDICATOR):
            missing.append("gnome-shell-extension-appindicator")
        return missing

    def _start_desktop(self):
        self.env.update({"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_DESKTOP": "gnome",
                         "XDG_SESSION_TYPE": "wayland" if self.wayland else "x11"})
        extensions_dir = os.path.join(self.home, ".local", "share", "gnome-shell", "extensions", UNSAFE)
        self.user_file(os.path.join(extensions_dir, "metadata.json"), json.dumps(UNSAFE_METADATA))
        self.user_file(os.path.join(extensions_dir, "extension.js"), UNSAFE_EXTENSION)
        enabled = [UNSAFE] + ([APPINDICATOR] if self.appindicator else [])
        settings = [("org.gnome.shell", "enabled-extensions", str(enabled)),
                    ("org.gnome.shell", "disable-extension-version-validation", "true"),
                    ("org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"),
                    ("org.gnome.desktop.interface", "enable-animations", "false")]
        for schema, key, value in settings:
            self.run(["gsettings", "set", schema, key, value])

        if self.wayland:
            self.shell = self.spawn(["gnome-shell", "--headless", "--wayland", "--virtual-monitor", "%dx%d" % self.screen], log="gnome-shell.log")
            log = lambda: self.log_text("gnome-shell.log")
            line = self.ready("the shell's X display", lambda: re.search(r"Using public X11 display (:\d+)", log()),
                            30, alive=self.shell)
            self.wayland_display = self.ready("the shell's Wayland socket",
                                            lambda: [os.path.basename(p) for p in
                                                     glob.glob(os.path.join(self.runtime, "wayland-[0-9]"))],
                                            10, alive=self.shell)[0]
            auth = self.ready("Xwayland's cookie",
                            lambda: glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*")), 10,
                            alive=self.shell)
            self.set_display(line.group(1), auth[0])
        else:
            self.start_xvfb()
            self.shell = self.spawn(["gnome-shell", "--x11", "--replace"], log="gnome-shell.log")
        # The shell answers Eval once it and our extension are up.
        self.ready("the shell's Eval", lambda: self._eval_ok("1"), 40, interval=0.1, alive=self.shell)
        self.ready("the shell to finish starting",
                 lambda: self._eval_ok("!Main.layoutManager._startingUp"), 20, interval=0.1, alive=self.shell)
        # It starts in the overview; a meter on the desktop is what the tests want.
        self.eval("Main.overview.hide()")
        if self.appindicator:
            self.ready("the AppIndicator StatusNotifier host", self.sni_host_registered, 20, alive=self.shell)
        self.ready("the X display", self.x_answers, 20, alive=self.shell)

    # ---- the shell's own calls ----

    def _shell(self, path, interface):
        return dbus.Interface(self.bus().get_object("org.gnome.Shell", path), interface)

    def _eval_ok(self, code):
        try:
            ok, result = self._shell("/org/gnome/Shell", "org.gnome.Shell").Eval(code)
            return bool(ok) and str(result) in ("true", "1")
        except dbus.DBusException:
            return False

    def eval(self, code):
        """Runs JavaScript in the shell; its result as the shell gives it (JSON
        text). Fails when the code throws."""
        ok, result = self._shell("/org/gnome/Shell", "org.gnome.Shell").Eval(code, timeout=30)
        check(ok, "the shell's Eval failed: %s" % result)
        return str(result)

    def screenshot(self):
        if not self.wayland:
            return super().screenshot()
        # The shell writes the file as the rig's user.
        path = os.path.join(self.runtime, "shot.png")
        ok, used = self._shell("/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot").Screenshot(
            False, False, path, timeout=30)
        check(ok, "the shell's Screenshot failed")
        from PIL import Image
        with Image.open(str(used)) as image:
            picture = image.convert("RGB")
        os.unlink(str(used))
        return picture

    def keys(self, *names):
        """Presses and releases each key (X keysym names; "ctrl+q" holds the
        modifiers) through a virtual keyboard of the shell's."""
        if not self.wayland:
            return super().keys(*names)
        steps = []
        for name in names:
            parts = [{"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}.get(p.lower(), p)
                     for p in name.split("+")]
            for p in parts:
                check(re.match(r"^\w+$", p), "not a key name: %r" % p)
            steps.append(parts)
        code = ["const {Clutter, GLib} = imports.gi;",
                "if (!global._testKeyboard) global._testKeyboard = Clutter.get_default_backend()"
                ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);",
                "const kb = global._testKeyboard; let t = GLib.get_monotonic_time();"]
        for parts in steps:
            for p in parts:
                code.append("kb.notify_keyval(t++, Clutter.KEY_%s, Clutter.KeyState.PRESSED);" % p)
            for p in reversed(parts):
                code.append("kb.notify_keyval(t++, Clutter.KEY_%s, Clutter.KeyState.RELEASED);" % p)
        code.append("true")
        self.eval("\n".join(code))

    def click(self, x, y, button=1):
        """A click at (x, y) of the screen through a virtual pointer."""
        if not self.wayland:
            return super().click(x, y, button)
        self.eval("const {Clutter, GLib} = imports.gi;"
                  "if (!global._testPointer) global._testPointer = Clutter.get_default_backend()"
                  ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
                  "const p = global._testPointer; let t = GLib.get_monotonic_time();"
                  "p.notify_absolute_motion(t++, %d, %d);"
                  "p.notify_button(t++, %d, Clutter.ButtonState.PRESSED);"
                  "p.notify_button(t++, %d, Clutter.ButtonState.RELEASED); true"
                  % (int(x), int(y), int(button), int(button)))

    def focused_window_title(self):
        """The title of the window the shell gives the keyboard, or ""."""
        return json.loads(self.eval("global.display.focus_window ? global.display.focus_window.get_title() : ''"))

