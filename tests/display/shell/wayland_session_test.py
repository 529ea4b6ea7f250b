"""In a Wayland session (sway, headless) the program prefers X11 through
Xwayland, where its window can be placed, kept on top and made click-through;
without Xwayland it falls back to native Wayland, says so once on standard
error, shows always-on-top, click-through and the transparency levels greyed
in the tray menu (swaybar's tray, checked over D-Bus), and keeps the saved
position when it exits. sway refuses to run as root: the test makes an
unprivileged user for the compositor, its bus, the sound server and the
program, and removes it again. Under Xwayland no sound server is needed: the
program reaches its window (the message that no sound input can be opened)."""

import os
import subprocess

import pytest

from desktop_session import wait_for
from wayland_rig import read, stop
from xfce_panel import StatusNotifierBus

GREYED = ["界面置顶", "鼠标穿透", "不透明", "20 %", "40 %", "60 %", "80 %", "去背景"]
NATIVE_LINE = "tessaly: running on native Wayland"
SAVED = "xpos 612\nypos 40\ntop 0\nmode 2\nmouse 0\ntransparent 0\ncolor 1\n"


def test_wayland_session(wayland):
    # Native Wayland only: the program falls back to it and says so once.
    env = wayland.start_sway("native", xwayland=False, bar=True)
    env.update(wayland.start_sound())
    program, log, work = wayland.start_program("native", env, SAVED)
    wait_for("the line about native Wayland", lambda: NATIVE_LINE in read(log), 20, interval=0.2)

    tray = StatusNotifierBus(env["DBUS_SESSION_BUS_ADDRESS"])
    wait_for("the program's item in swaybar's tray", lambda: len(tray.items()) == 1, 20, interval=0.3)
    item = tray.items()[0]
    entries = [e for e in tray.layout(item) if e.get("label")]
    greyed = [e["label"] for e in entries if e.get("enabled") is False]
    assert greyed == GREYED, "greyed entries: %s" % greyed
    assert read(log).count(NATIVE_LINE) == 1, "said more than once: %s" % read(log)

    tray.click(item, "退出")
    try:
        status = program.wait(15)
    except subprocess.TimeoutExpired:
        pytest.fail("the program did not end from 退出: %s" % read(log), pytrace=False)
    assert status == 0, "exit status %s: %s" % (status, read(log))
    saved = read(os.path.join(work, "tessaly.ini"))
    # Rewritten at exit (ten lines, ours had seven), the position as it was.
    assert saved.startswith(SAVED) and saved.count("\n") == 10, "tessaly.ini after the exit: %r" % saved

    # With Xwayland: X11 is taken, its window is on the X display, nothing said.
    env = wayland.start_sway("xwayland", xwayland=True)
    program, log, _ = wayland.start_program("xwayland", env)

    def window():
        # Xwayland lets only its own user in.
        result = wayland.run_as_user(["xdotool", "search", "--pid", str(program.pid), "--name", "^Tessaly$"],
                                 {"PATH": env["PATH"], "DISPLAY": env["DISPLAY"]})
        assert program.poll() is None, "the program ended under Xwayland: %s" % read(log)
        return result.stdout.split()
    # setpriv execs the program, so its pid is the program's.
    wait_for("the program's window on Xwayland", window, 20, interval=0.3)
    assert NATIVE_LINE not in read(log), "native Wayland although Xwayland runs: %s" % read(log)
    stop(program)

