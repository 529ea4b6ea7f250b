"""Click-through and a translucent level, saved in the settings file: every
click on the window reaches the window below, opaque pixels included, and the
window is blended with the desktop at the level's constant alpha (seen under a
compositor)."""

import pytest

from desktop_session import cell, wait_for


@pytest.mark.desktop(compositor=True)
def test_click_through(desktop):
    desktop.write_settings(mouse=1, transparent=1)
    below = desktop.window_below(20, 20, 500, 400)
    app = desktop.start_program()
    w = app.wait_meter().id
    g = desktop.geometry(w)

    # The property follows the first present, which may come just after the
    # window is mapped.
    def opacity_property():
        text = desktop.prop(w, "_NET_WM_WINDOW_OPACITY")
        return None if "not found" in text else text.strip()
    opacity = wait_for("the window's opacity property", opacity_property, timeout=5)
    assert "3031741620" in opacity, "level 1 is not alpha 180: %s" % opacity

    # Black at alpha 180 over white: 255 - 180 = 75, give or take rounding.
    def blended():
        shot = desktop.screenshot()
        r, gr, b = shot.window_pixel(g, 3, 3)
        return 70 <= r <= 80 and r == gr == b and shot
    wait_for("the blended window", blended, timeout=10)

    desktop.activate(w)
    for x, y in ((3, 3), cell(0, 0), (150, 75), (200, 130)):
        desktop.activate(w)
        desktop.click(g.x + x, g.y + y)
        assert desktop.active_window() == below, "a click at (%d, %d) did not fall through" % (x, y)

    desktop.activate(w)
    desktop.key("alt+F4")
    status = app.wait_exit(timeout=5)
    assert status == 0, "exit status %d" % status
    settings = desktop.settings()
    assert settings is not None and settings.get("mouse") == 1, "settings after close: %s" % settings

