"""The headless desktops by name, which of them this machine can run, and a
smoke run that proves each rig: start it, start an X client (xmessage, or the
real program with a private sound server), find its window, read its
_NET_WM_STATE, take a screenshot, send a key, read the StatusNotifier items
and an item's menu, stop everything, and say how long each step took.

    python3 desktop_rigs.py [--repeat N] [--program build/app/tessaly] [NAME...]
"""

import argparse
import os
import sys
import time

from PIL import ImageChops

from gnome_rig import GnomeRig
from headless_desktop import DesktopFailure, DesktopMissing, wait_for
from openbox_rig import OpenboxRig
from plasma_rig import PlasmaRig
from sway_rig import SwayRig

RIGS = {
    "gnome-wayland": lambda: GnomeRig(wayland=True, appindicator=True),
    "gnome-wayland-plain": lambda: GnomeRig(wayland=True, appindicator=False),
    "gnome-x11": lambda: GnomeRig(wayland=False, appindicator=True),
    "plasma-x11": lambda: PlasmaRig(wayland=False),
    "plasma-wayland": lambda: PlasmaRig(wayland=True),
    "openbox": lambda: OpenboxRig(panel=False),
    "openbox-xfce4-panel": lambda: OpenboxRig(panel=True),
    "sway": SwayRig,
}


def availability(names=None):
    """(runnable names, {name: DesktopMissing}) on this machine."""
    runnable, missing = [], {}
    for name in names or RIGS:
        rig = RIGS[name]()
        lacking = rig.missing_tools()
        if lacking:
            missing[name] = DesktopMissing(rig.NAME, lacking)
        else:
            runnable.append(name)
    return runnable, missing


def smoke(name, program=None, root=None):
    """One start, look and stop of a rig; {step: seconds}."""
    steps = {}
    began = time.monotonic()
    rig = RIGS[name]()
    with rig:
        steps["start"] = round(rig.start_seconds, 2)
        before = rig.screenshot()
        t = time.monotonic()
        env = {}
        if program:
            sound = rig.private_dir("sound")
            out = rig.run([os.path.join(root, "scripts", "sound-server"), "start", sound], timeout=60).stdout
            exports = dict(line[len("export "):].split("=", 1) for line in out.splitlines()
                           if line.startswith("export "))
            env["PULSE_SERVER"] = exports["PULSE_SERVER"].strip("'")
            # The program runs under Xwayland here, as on the X11 desktops.
            env["QT_QPA_PLATFORM"] = "xcb"
            client = rig.spawn([program], env=env, cwd=rig.private_dir("work"), log="program.log")
            title = "^Tessaly$"
        else:
            client = rig.spawn(["xmessage", "-name", "smoke", "-title", "smoke", "smoke test"], log="client.log")
            title = "^smoke$"
        wid = rig.wait_window(title, timeout=30, alive=client)
        steps["window"] = round(time.monotonic() - t, 2)
        state = rig.wm_state(wid)
        geometry = wait_for("the window mapped", lambda: (rig.geometry(wid) or (0,) * 5)[4] and rig.geometry(wid), 10)
        x, y, w, h, _ = geometry
        centre = (x + w // 2, y + h // 2)
        t = time.monotonic()
        shot = rig.screenshot()
        steps["screenshot"] = round(time.monotonic() - t, 2)
        # Shows the window once the client has drawn it.
        box = (x, y, x + w, y + h)

        def drawn():
            s = rig.screenshot()
            return s if ImageChops.difference(s.crop(box), before.crop(box)).getbbox() else None
        shot = wait_for("the window in a screenshot", drawn, 10)
        steps["drawn"] = round(time.monotonic() - t, 2)
        if os.environ.get("TESSALY_SMOKE_SHOTS"):
            shot.save(os.path.join(os.environ["TESSALY_SMOKE_SHOTS"], name + ".png"))
        inside = shot.getpixel(centre)
        t = time.monotonic()
        if isinstance(rig, GnomeRig):
            # The overview key shows the keys arrive where the shell reads them.
            rig.keys("super")
            wait_for("the overview after the Super key", lambda: rig.eval("Main.overview.visible") == "true", 5)
            rig.keys("Escape")
            wait_for("no overview after Escape", lambda: rig.eval("Main.overview.visible") == "false", 5)
        else:
            rig.keys("shift")
        steps["keys"] = round(time.monotonic() - t, 2)
        items = rig.sni_items() if rig.has_name("org.kde.StatusNotifierWatcher") else None
        menu = None
        if program and items is not None:
            mine = wait_for("the program's tray item", lambda: [i for i in rig.sni_items()
                                                                  if rig.sni_property(i, "Title") == "Tessaly"
                                                                  or "tessaly" in str(rig.sni_property(i, "Id")).lower()],
                            20, alive=client)
            menu = [c["props"].get("label") for c in rig.menu_layout(mine[0])["children"]]
        t = time.monotonic()
        if program:
            rig.stop_process(client)
            rig.run([os.path.join(root, "scripts", "sound-server"), "stop", sound], timeout=60, check_status=False)
    steps["stop"] = round(time.monotonic() - t, 2)
    steps["total"] = round(time.monotonic() - began, 2)
    print("%-20s %s window %#x %dx%d+%d+%d state %s centre pixel %s screenshot %dx%d items %s menu %s"
          % (name, steps, wid, w, h, x, y, state or "-", inside, shot.width, shot.height,
             items if items is not None else "(no watcher)", menu), flush=True)
    print("%-20s start steps %s" % (name, rig.timings), flush=True)
    return steps


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--program", help="the real program instead of xmessage")
    parser.add_argument("names", nargs="*", choices=[[]] + list(RIGS), default=[])
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    program = os.path.abspath(args.program) if args.program else None
    runnable, missing = availability(args.names or None)
    for name, why in missing.items():
        print("%-20s NOT RUN: %s" % (name, why), flush=True)
    failures = 0
    for name in runnable:
        for _ in range(args.repeat):
            try:
                smoke(name, program, root)
            except DesktopFailure as e:
                failures += 1
                print("%-20s FAILED: %s" % (name, e), flush=True)
    in_ci = os.environ.get("CI") == "true"
    return 1 if failures or (missing and in_ci) else 0


if __name__ == "__main__":
    sys.exit(main())
