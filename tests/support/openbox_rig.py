"""openbox on an Xvfb, headless, for the desktop tests: alone, with no tray at
all (OpenboxRig()), or with an xfce4-panel whose system-tray plugin is the
StatusNotifier watcher and host (OpenboxRig(panel=True)). Everything runs as
the rig's user on a session bus of its own; the panel reads a configuration
of its own (xfce_panel.PANEL_CONFIG: one systray plugin along the bottom).

    with OpenboxRig(panel=True) as desktop:
        program = desktop.spawn([path], cwd=desktop.private_dir("work"))
        wid = desktop.wait_window("^Tessaly$")
"""

import glob
import os

from headless_desktop import HeadlessDesktop
from xfce_panel import PANEL_CONFIG


def xfconfd():
    """The path of xfce's settings daemon, or None."""
    found = glob.glob("/usr/lib/*/xfce4/xfconf/xfconfd") + glob.glob("/usr/lib/xfce4/xfconf/xfconfd")
    return found[0] if found else None


class OpenboxRig(HeadlessDesktop):
    def __init__(self, panel=False, **kwargs):
        super().__init__(**kwargs)
        self.panel = panel
        self.NAME = "openbox with xfce4-panel" if panel else "openbox"
        self.TOOLS = ["Xvfb", "openbox", "import"] + (["xfce4-panel"] if panel else [])

    def missing_tools(self):
        missing = super().missing_tools()
        if self.panel and xfconfd() is None:
            missing.append("xfconfd (package xfconf)")
        return missing

    def _start_desktop(self):
        self.start_xvfb()
        wm = self.spawn(["openbox", "--sm-disable"], log="openbox.log")
        self.ready("openbox managing the display", lambda: self.window_manager() == "Openbox", 20, alive=wm)
        if not self.panel:
            return
        self.user_file(os.path.join(self.env["XDG_CONFIG_HOME"], "xfce4", "xfconf", "xfce-perchannel-xml",
                                    "xfce4-panel.xml"), PANEL_CONFIG)
        # Started by hand rather than by the bus, so that it is stopped with
        # the rig.
        settings = self.spawn([xfconfd()], log="xfconfd.log")
        self.ready("xfconfd on the bus", lambda: self.has_name("org.xfce.Xfconf"), 10, alive=settings)
        panel = self.spawn(["xfce4-panel"], log="xfce4-panel.log")
        self.ready("the panel's StatusNotifier host", self.sni_host_registered, 20, interval=0.1, alive=panel)
        # Windows placed before the panel has its strut would be moved under
        # the test's feet.
        self.ready("the panel's strut (a work area short of the screen)",
                   lambda: (self.work_area() or (0, 0) + self.screen)[3] < self.screen[1], 20, interval=0.1,
                   alive=panel)
