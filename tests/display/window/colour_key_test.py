"""Transparency level 5 with topmost, saved in the settings file: black pixels
of the window are see-through and let clicks reach the window below, every
other pixel is opaque and takes the click, and the window stays above the
window below when that one is activated. Once on a bare X server and once under
a compositing manager (picom), where the cut-out must show the window below
too, not stale pixels."""

import pytest

from desktop_session import BLACK, INTRO_CELL, WHITE, cell, wait_for


@pytest.mark.parametrize("desktop", [{}, {"compositor": True}], indirect=True, ids=["bare", "compositor"])
def test_colour_key(desktop):
    desktop.write_settings(top=1, transparent=5)
    below = desktop.window_below(20, 20, 500, 400)
    app = desktop.start_program()
    w = app.wait_meter().id
    g = desktop.geometry(w)
    assert "_NET_WM_STATE_ABOVE" in desktop.wm_state(w), "not topmost: %s" % desktop.wm_state(w)

    # The intro at level 5: its grid is black and so shows the white window
    # below; the banner and the cells that have flown in are opaque.
    def intro_shown():
        shot = desktop.screenshot()
        return shot.window_pixel(g, *cell(0, 0)) == INTRO_CELL and shot
    shot = wait_for("the first intro cell", intro_shown, timeout=10)
    assert shot.window_pixel(g, *cell(1, 0)) == WHITE, "an unlit cell is not see-through"
    assert shot.window_pixel(g, 3, 3) == WHITE, "the black margin is not see-through"
    banner = [(x, y) for x in range(150, 290) for y in range(124, 139)
              if shot.window_pixel(g, x, y) not in (BLACK, WHITE)]
    assert banner, "no opaque banner pixel"

    desktop.click(g.x + 3, g.y + 3)
    assert desktop.active_window() == below, "a click on a black pixel did not reach the window below"
    assert desktop.is_above(w, below), "the topmost meter went below the activated window"

    bx, by = banner[len(banner) // 2]
    desktop.click(g.x + bx, g.y + by)
    assert desktop.active_window() == w, "a click on an opaque pixel did not reach the meter"

    desktop.key("alt+F4")
    status = app.wait_exit(timeout=5)
    assert status == 0, "exit status %d" % status
    settings = desktop.settings()
    assert settings is not None and settings.get("transparent") == 5 and settings.get("top") == 1, \
        "settings after close: %s" % settings

