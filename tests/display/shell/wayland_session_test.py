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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "support"))
from desktop_session import Failure, check, wait_for  # noqa: E402
from wayland_rig import read, run, stop  # noqa: E402
from xfce_panel import StatusNotifierBus  # noqa: E402

GREYED = ["界面置顶", "鼠标穿透", "不透明", "20 %", "40 %", "60 %", "80 %", "去背景"]
NATIVE_LINE = "tessaly: running on native Wayland"
SAVED = "xpos 612\nypos 40\ntop 0\nmode 2\nmouse 0\ntransparent 0\ncolor 1\n"


def test(rig):
    # Native Wayland only: the program falls back to it and says so once.
    env = rig.start_sway("native", xwayland=False, bar=True)
    env.update(rig.start_sound())
    program, log, work = rig.start_program("native", env, SAVED)
    wait_for("the line about native Wayland", lambda: NATIVE_LINE in read(log), 20, interval=0.2)

    def run(command, check_status):
        result = rig.run_as_user(command, env)
        check(not check_status or result.returncode == 0, "%s failed: %s" % (command[0], result.stderr))
        return result.stdout
    tray = StatusNotifierBus(run)
    wait_for("the program's item in swaybar's tray", lambda: len(tray.items()) == 1, 20, interval=0.3)
    item = tray.items()[0]
    entries = [e for e in tray.layout(item) if e.get("label")]
    greyed = [e["label"] for e in entries if e.get("enabled") is False]
    check(greyed == GREYED, "greyed entries: %s" % greyed)
    check(read(log).count(NATIVE_LINE) == 1, "said more than once: %s" % read(log))

    tray.click(item, "退出")
    try:
        status = program.wait(15)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end from 退出: %s" % read(log))
    check(status == 0, "exit status %s: %s" % (status, read(log)))
    saved = read(os.path.join(work, "tessaly.ini"))
    # Rewritten at exit (ten lines, ours had seven), the position as it was.
    check(saved.startswith(SAVED) and saved.count("\n") == 10, "tessaly.ini after the exit: %r" % saved)

    # With Xwayland: X11 is taken, its window is on the X display, nothing said.
    env = rig.start_sway("xwayland", xwayland=True)
    program, log, _ = rig.start_program("xwayland", env)

    def window():
        # Xwayland lets only its own user in.
        result = rig.run_as_user(["xdotool", "search", "--pid", str(program.pid), "--name", "^Tessaly$"],
                                 {"PATH": env["PATH"], "DISPLAY": env["DISPLAY"]})
        check(program.poll() is None, "the program ended under Xwayland: %s" % read(log))
        return result.stdout.split()
    # setpriv execs the program, so its pid is the program's.
    wait_for("the program's window on Xwayland", window, 20, interval=0.3)
    check(NATIVE_LINE not in read(log), "native Wayland although Xwayland runs: %s" % read(log))
    stop(program)


run(test)
