"""Start-up and the intro on a real display: the window appears at its place
without a taskbar entry, also after being hidden and shown from the tray
icon; the intro draws its grid, banner and cells; a double-click during the
intro does nothing; and Alt+F4 during the intro ends the program with status
0 after saving the settings."""

import time

from desktop_session import BLACK, CELL_OFF, INTRO_CELL, METER_SIZE, cell, wait_for


def test_startup_intro(desktop):
    app = desktop.start_program()
    w = app.wait_meter().id
    g = desktop.geometry(w)
    assert (g.x, g.y, g.width, g.height) == (50, 50) + METER_SIZE, "window at %s" % g
    state = desktop.wm_state(w)
    assert "_NET_WM_STATE_SKIP_TASKBAR" in state, "taskbar entry: state %s" % state
    assert "_NET_WM_STATE_ABOVE" not in state, "topmost without being asked: %s" % state
    assert "_NET_WM_WINDOW_TYPE_UTILITY" in desktop.prop(w, "_NET_WM_WINDOW_TYPE"), "not a tool window"
    app.wait_icon(timeout=10)

    # The first picture: the empty grid and the banner.
    def grid_drawn():
        shot = desktop.screenshot()
        return all(shot.window_pixel(g, *cell(i, j)) in (CELL_OFF, INTRO_CELL)
                   for i in range(16) for j in range(17)) and shot
    shot = wait_for("the intro's grid", grid_drawn, timeout=5)
    x, y = cell(3, 5)
    assert shot.window_pixel(g, x - 1, y) == BLACK, "no gap between cells"
    assert shot.window_pixel(g, x, y + 4) == BLACK, "no gap between rows"
    assert any(shot.window_pixel(g, bx, by) != BLACK for bx in range(150, 290) for by in range(124, 139)), "no banner"

    # Cells fly in from the right: the top-left cell of the picture settles
    # after 16 steps of 10 ms, its right neighbour stays unlit.
    def first_cell_settled():
        shot = desktop.screenshot()
        return shot.window_pixel(g, *cell(0, 0)) == INTRO_CELL and shot
    shot = wait_for("the first intro cell", first_cell_settled, timeout=5)
    assert shot.window_pixel(g, *cell(1, 0)) == CELL_OFF, "column 1 of row 0 lit"

    # Hidden and shown again from the tray icon, it still has no taskbar entry.
    icon = app.icon().center()
    desktop.double_click(*icon)
    wait_for("the window to hide", lambda: desktop.is_mapped(w) is False, timeout=5)
    time.sleep(0.3)
    desktop.double_click(*icon)
    wait_for("the window to show again", lambda: desktop.is_mapped(w), timeout=5)
    state = desktop.wm_state(w)
    assert "_NET_WM_STATE_SKIP_TASKBAR" in state, "taskbar entry after hide and show: state %s" % state

    desktop.double_click(g.x + 150, g.y + 60)
    time.sleep(0.5)
    g2 = desktop.geometry(w)
    assert (g2.width, g2.height) == METER_SIZE, "a double-click during the intro changed the window: %s" % g2

    desktop.activate(w)
    closing = time.monotonic()
    desktop.key("alt+F4")
    status = app.wait_exit(timeout=5)
    assert status == 0, "exit status %d" % status
    assert time.monotonic() - closing < 1.5, "closing during the intro took %.2f s" % (time.monotonic() - closing)
    settings = desktop.settings()
    assert settings is not None and settings.get("xpos") == 50 and settings.get("ypos") == 50, \
        "settings after close: %s" % settings

