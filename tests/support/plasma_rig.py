"""KDE Plasma, headless, for display tests: kwin_x11 and plasmashell on an
Xvfb (PlasmaRig(), the default), or kwin_wayland's virtual backend with
Xwayland (PlasmaRig(wayland=True)). The StatusNotifier host is Plasma's own
system tray in the panel.

Everything runs as the rig's user on a session bus of its own, with a second
private bus standing in for the system bus.

    with PlasmaRig() as plasma:
        program = plasma.spawn([path], cwd=plasma.private_dir("work"))
        wid = plasma.wait_window("^Tessaly$")
        plasma.wm_state(wid); plasma.screenshot(); plasma.keys("Escape")
"""

import os
import shutil

import dbus

from headless_desktop import HeadlessDesktop, check

KWIN = "org.kde.KWin"


class PlasmaRig(HeadlessDesktop):
    def __init__(self, wayland=False, panel=True, **kwargs):
        super().__init__(**kwargs)
        self.wayland = wayland
        self.panel = panel
        self.NAME = "KDE Plasma (%s)" % ("Wayland" if wayland else "X11")
        self.TOOLS = (["kwin_wayland", "Xwayland", "xhost"] if wayland else ["kwin_x11", "Xvfb", "import"]) + \
            (["plasmashell"] if panel else []) + ["dbus-update-activation-environment"]
        self.kwin = None
        self.plasmashell = None
        self.wayland_display = None

    def missing_tools(self):
        missing = super().missing_tools()
        # plasmashell without the desktop's own shell package starts an empty
        # ("invalid") corona: no panel, no tray.
        if self.panel and not os.path.isdir("/usr/share/plasma/shells/org.kde.plasma.desktop"):
            missing.append("plasma-desktop")
        if self.wayland and self.panel and not os.path.exists(
                "/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so"):
            missing.append("qtwayland5")
        return missing

    def _start_desktop(self):
        self.env.update({"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5",
                         "XDG_SESSION_TYPE": "wayland" if self.wayland else "x11",
                         "XDG_SESSION_DESKTOP": "KDE", "QT_LOGGING_RULES": "*.debug=false"})
        if self.wayland:
            self._start_kwin_wayland()
        else:
            self.start_xvfb()
            # Activated services (kglobalaccel, kded) must find the display,
            # or kglobalaccel aborts and takes kwin with it.
            self.run(["dbus-update-activation-environment", "DISPLAY", "XAUTHORITY"])
            self.kwin = self.spawn(["kwin_x11"], env={"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"}, log="kwin.log")
            self.ready("KWin managing the display", lambda: self.window_manager() == "KWin", 30, alive=self.kwin)
        if self.panel:
            # The StatusNotifier watcher is a kded module that only the
            # session manager's second phase would load.
            kded = dbus.Interface(self.bus().get_object("org.kde.kded5", "/kded"), "org.kde.kded5")
            check(kded.loadModule("statusnotifierwatcher", timeout=30), "kded5 could not load statusnotifierwatcher")
            env = {"QT_QPA_PLATFORM": "wayland"} if self.wayland else {}
            self.plasmashell = self.spawn(["plasmashell", "--no-respawn"], env=env, log="plasmashell.log")
            self.ready("Plasma's system tray (StatusNotifier host)", self.sni_host_registered, 40,
                       interval=0.1, alive=self.plasmashell)
            # The panel comes a few seconds after the tray; windows placed
            # before it would be moved under the test's feet.
            self.ready("Plasma's panel (a work area short of the screen)",
                       lambda: (self.work_area() or (0, 0) + self.screen)[3] < self.screen[1], 30, interval=0.1,
                       alive=self.plasmashell)

    def _start_kwin_wayland(self):
        # /usr/bin/kwin_wayland carries file capabilities that an unprivileged
        # process in a container may not take up; a plain copy runs.
        kwin = os.path.join(self.dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        os.chmod(kwin, 0o755)
        # kwin hands Xwayland's display and cookie to the session it starts.
        answer = os.path.join(self.runtime, "session-env")
        script = os.path.join(self.dir, "session")
        with open(script, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n%%s\\n%%s\\n" "$DISPLAY" "$XAUTHORITY" "$WAYLAND_DISPLAY" > %s.new\n'
                    'mv %s.new %s\nexec sleep 2147483647\n' % (answer, answer, answer))
        os.chmod(script, 0o755)
        socket = "wayland-tessaly"
        self.kwin = self.spawn([kwin, "--virtual", "--width", str(self.screen[0]), "--height", str(self.screen[1]),
                                "--xwayland", "--no-lockscreen", "--socket", socket, "--exit-with-session", script],
                               env={"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1",
                                    "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1", "QT_QPA_PLATFORM": "wayland"},
                               log="kwin.log")

        def session_env():
            if not os.path.exists(answer):
                return None
            with open(answer) as f:
                return f.read().split("\n")
        display, xauthority, self.wayland_display = self.ready("kwin's session (Xwayland up)", session_env, 30,
                                                               alive=self.kwin)[:3]
        check(display.startswith(":"), "kwin gave its session DISPLAY=%r" % display)
        self.set_display(display, xauthority or None)
        self.env["WAYLAND_DISPLAY"] = self.wayland_display
        if not xauthority:
            # Xwayland lets in kwin's own user only; the test's X tools run as
            # root.
            self.run(["xhost", "+si:localuser:root"])
        self.run(["dbus-update-activation-environment", "DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"])
        self.ready("KWin managing Xwayland", lambda: self.window_manager() == "KWin", 20, alive=self.kwin)

    # ---- KWin's own calls ----

    def screenshot(self):
        """The screen as KWin composes it (an X GetImage of the root misses
        what KWin draws with OpenGL)."""
        from PIL import Image
        read_fd, write_fd = os.pipe()
        shots = dbus.Interface(self.bus().get_object(KWIN, "/org/kde/KWin/ScreenShot2"),
                               "org.kde.KWin.ScreenShot2")
        try:
            meta = shots.CaptureArea(0, 0, self.screen[0], self.screen[1], {"native-resolution": True},
                                     dbus.types.UnixFd(write_fd), timeout=30)
        finally:
            os.close(write_fd)
        with os.fdopen(read_fd, "rb") as f:
            data = f.read()
        width, height, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
        check(len(data) >= stride * height, "KWin's screenshot holds %d bytes for %dx%d" % (len(data), width, height))
        # QImage's 32-bit formats, little-endian: B, G, R, A.
        return Image.frombuffer("RGBA", (width, height), data, "raw", "BGRA", stride, 1).convert("RGB")
