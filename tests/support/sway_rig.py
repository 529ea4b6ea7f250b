"""sway, headless, with Xwayland and swaybar (its StatusNotifier tray), for the
desktop tests. X clients run on sway's Xwayland, which lets in sway's user
and, through xhost, the test's X tools; screenshots come from grim.

    with SwayRig() as desktop:
        program = desktop.spawn([path], cwd=desktop.private_dir("work"))
        wid = desktop.wait_window("^Tessaly$")
"""

import glob
import io
import json
import os
import subprocess

from PIL import Image

from headless_desktop import HeadlessDesktop, check

CONFIG = """xwayland enable
output HEADLESS-1 mode %dx%d position 0 0
bar {
  position bottom
}
"""


def sway_nodes(tree):
    """Every node of sway's tree (swaymsg -t get_tree), floating ones too."""
    stack = [tree]
    while stack:
        node = stack.pop()
        yield node
        stack += node.get("nodes", []) + node.get("floating_nodes", [])


class SwayRig(HeadlessDesktop):
    NAME = "sway (Xwayland)"
    TOOLS = ["sway", "swaymsg", "swaybar", "Xwayland", "grim", "xhost"]

    def _start_desktop(self):
        config = os.path.join(self.dir, "sway.conf")
        with open(config, "w") as f:
            f.write(CONFIG % self.screen)
        sway = self.spawn(["sway", "-c", config], env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                                                      "WLR_RENDERER": "pixman"}, log="sway.log")
        socket = self.ready("sway's Wayland socket", lambda: glob.glob(os.path.join(self.runtime, "wayland-[0-9]")),
                            15, alive=sway)
        self.env["WAYLAND_DISPLAY"] = os.path.basename(socket[0])
        ipc = self.ready("sway's IPC socket", lambda: glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock")), 10,
                         alive=sway)
        self.env["SWAYSOCK"] = ipc[0]
        # sway gives its clients the X display it runs Xwayland on.
        answer = os.path.join(self.runtime, "display")
        self.run(["swaymsg", "exec", 'printf %s "$DISPLAY" > ' + answer])
        display = self.ready("Xwayland's display", lambda: os.path.exists(answer) and open(answer).read(), 10,
                             alive=sway)
        check(display.startswith(":"), "sway gives its clients DISPLAY=%r" % display)
        self.set_display(display, None)
        # Xwayland lets in sway's user only; the test's X tools run as root.
        self.ready("Xwayland letting the test in",
                   lambda: self.run(["xhost", "+si:localuser:root"], check_status=False).returncode == 0, 20,
                   interval=0.2, alive=sway)
        self.ready("swaybar's StatusNotifier host", self.sni_host_registered, 20, interval=0.1, alive=sway)

    def placement(self, wid):
        """Where sway has put an X window's content, (x, y, width, height),
        or None while sway does not manage it."""
        tree = json.loads(self.run(["swaymsg", "-r", "-t", "get_tree"]).stdout)
        node = next((n for n in sway_nodes(tree) if n.get("window") == int(wid)), None)
        if node is None:
            return None
        outer, inner = node["rect"], node["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"])

    def screenshot(self):
        """What sway shows (an X GetImage of Xwayland's root shows nothing)."""
        result = subprocess.run(self._as_user(["grim", "-t", "ppm", "-"], self.env), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=30)
        check(result.returncode == 0, "grim gave no screenshot: %s" % result.stderr.decode(errors="replace"))
        return Image.open(io.BytesIO(result.stdout)).convert("RGB")
