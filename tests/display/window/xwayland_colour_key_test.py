"""Transparency level 5 in a Wayland session, on Xwayland (headless sway on a
white background): the compositor shows the window's pixels whatever its X
shape, so the black pixels must be see-through in the pixels themselves. The
intro's unlit cells and margin show the white below, its lit cells and banner
are opaque, and once the intro has ended (no sound: every cell unlit) no cell
keeps what it showed before. sway refuses to run as root: the rig runs it, the
sound server and the program as an unprivileged user of its own."""

import json
import os
import signal

import pytest

from desktop_session import BLACK, INTRO_CELL, WHITE, Failure, cell, wait_for
from sway_rig import sway_nodes
from wayland_rig import read

SETTINGS = "xpos 100\nypos 100\ntop 1\nmode 2\nmouse 0\ntransparent 5\ncolor 1\n"
CELLS = [cell(i, j) for i in range(16) for j in range(0, 20, 3)]


def meter_rect(wayland):
    """The meter's rectangle on sway's output, once it is shown."""
    return next((node["rect"] for node in sway_nodes(json.loads(wayland.swaymsg("-t", "get_tree")))
                 if node.get("name") == "Tessaly" and node["rect"]["width"] == 300 and node.get("visible")), None)


def test_xwayland_colour_key(wayland):
    env = wayland.start_sway("key", xwayland=True, config_lines=["output * bg #ffffff solid_color"])
    env.update(wayland.start_sound())
    program, log, work = wayland.start_program("key", env, SETTINGS)
    r = wait_for("the meter on sway's output", lambda: meter_rect(wayland), 20, interval=0.3)

    def pixel(shot, x, y):
        return shot.pixel(r["x"] + x, r["y"] + y)

    def intro_shown():
        shot = wayland.screenshot()
        return pixel(shot, *cell(0, 0)) == INTRO_CELL and shot
    shot = wait_for("the first intro cell", intro_shown, timeout=10, interval=0.1)
    assert pixel(shot, *cell(15, 19)) == WHITE, "an unlit cell is not see-through: %s" % (pixel(shot, *cell(15, 19)),)
    assert pixel(shot, 3, 3) == WHITE, "the black margin is not see-through: %s" % (pixel(shot, 3, 3),)
    banner = [(x, y) for x in range(150, 290) for y in range(124, 139) if pixel(shot, x, y) not in (BLACK, WHITE)]
    assert banner, "no opaque banner pixel"

    # The live meter without sound: the cells that the intro lit are unlit
    # again and show what lies below, not what they held.
    def all_unlit():
        shot = wayland.screenshot()
        return all(pixel(shot, x, y) == WHITE for x, y in CELLS) and shot
    try:
        wait_for("every cell see-through after the intro", all_unlit, timeout=20, interval=0.3)
    except Failure:
        shot = wayland.screenshot()
        left = sorted({pixel(shot, x, y) for x, y in CELLS} - {WHITE})
        pytest.fail("cells not see-through after the intro: %s" % left, pytrace=False)

    program.send_signal(signal.SIGTERM)
    status = program.wait(15)
    assert status == 0, "exit status %s: %s" % (status, read(log))
    saved = read(os.path.join(work, "tessaly.ini"))
    assert "transparent 5\n" in saved, "tessaly.ini after the exit: %r" % saved

