"""Two monitors side by side on one 2560 x 800 screen: a position saved on the
second monitor comes back there, full screen covers the whole monitor that
holds the window (the second, later the first) and only that one, and the
window returns to its place afterwards."""

import pytest
import shutil
import time

from desktop_session import METER_SIZE, wait_for

SCREEN = (2560, 800)
MONITORS = {"left": (0, 0, 1280, 800), "right": (1280, 0, 1280, 800)}


def define_monitors(desktop):
    assert shutil.which("xrandr") is not None, "missing tool: xrandr (x11-xserver-utils, scripts/install-deps)"
    # The left monitor takes the screen's output, so that it replaces the
    # monitor the server makes for that output; the right one has none.
    desktop.x("xrandr", "--setmonitor", "left", "1280/338x800/211+0+0", "screen")
    desktop.x("xrandr", "--setmonitor", "right", "1280/338x800/211+1280+0", "none")
    listed = desktop.x("xrandr", "--listmonitors")
    assert "1280/338x800/211+1280+0" in listed and "1280/338x800/211+0+0" in listed and "Monitors: 2" in listed, \
        "monitors not defined: %s" % listed


def geometry(g):
    return (g.x, g.y, g.width, g.height)


def full_screen_covers(desktop, app, monitor):
    # The tray menu's second entry switches full screen; it works whatever
    # the mouse is over.
    app.open_tray_menu()
    app.choose(["Down", "Down", "Return"])
    wait_for("full screen on the %s monitor" % monitor,
             lambda: (g := app.meter()) is not None and geometry(g) == MONITORS[monitor], 5)


def leave_full_screen(desktop, app, at):
    # Esc on the meter: the tray icon may lie under the full-screen window.
    desktop.activate(app.meter_id)
    desktop.key("Escape")
    wait_for("the window back at %s" % (at,),
             lambda: (g := app.meter()) is not None and geometry(g) == at + METER_SIZE, 5)


@pytest.mark.desktop(screen=SCREEN)
def test_two_monitors(desktop):
    define_monitors(desktop)
    desktop.write_settings(xpos=1500, ypos=100)
    app = desktop.start_program()
    meter = app.wait_started()
    assert (meter.x, meter.y) == (1500, 100), "the position on the second monitor was not kept: %s" % meter

    full_screen_covers(desktop, app, "right")
    leave_full_screen(desktop, app, (1500, 100))

    desktop.drag(1500 + 150, 100 + 60, -1200, 200, steps=6, pause=0.1)
    wait_for("the window on the left monitor", lambda: (m := app.meter()) is not None and m.x + 300 <= 1280, 5)
    moved = app.meter()
    full_screen_covers(desktop, app, "left")
    leave_full_screen(desktop, app, (moved.x, moved.y))

    desktop.drag(moved.x + 150, moved.y + 60, 1400, 0, steps=6, pause=0.1)
    wait_for("the window back on the right monitor", lambda: (m := app.meter()) is not None and m.x >= 1280, 5)
    last = app.meter()
    app.open_tray_menu()
    app.choose(["Down"] * 9 + ["Return"])
    assert app.wait_exit(15) == 0, "the program did not end with status 0"
    settings = desktop.settings()
    assert settings is not None and (settings["xpos"], settings["ypos"]) == (last.x, last.y), \
        "saved %s, window was at %s" % (settings, last)

    again = desktop.start_program()
    meter = again.wait_started()
    assert (meter.x, meter.y) == (last.x, last.y), "restart put the window at %s, not %s" % (meter, last)
    time.sleep(0.5)
    again.open_tray_menu()
    again.choose(["Down"] * 9 + ["Return"])
    assert again.wait_exit(15) == 0, "the second run did not end with status 0"

