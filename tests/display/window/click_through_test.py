"""Click-through and a translucent level, saved in the settings file: every
click on the window reaches the window below, opaque pixels included, and the
window is blended with the desktop at the level's constant alpha (seen under a
compositor)."""

from desktop_session import cell, check, run, wait_for


def test(d):
    d.write_settings(mouse=1, transparent=1)
    below = d.window_below(20, 20, 500, 400)
    app = d.start_program()
    w = app.wait_meter().id
    g = d.geometry(w)

    # The property follows the first present, which may come just after the
    # window is mapped.
    def opacity_property():
        text = d.prop(w, "_NET_WM_WINDOW_OPACITY")
        return None if "not found" in text else text.strip()
    opacity = wait_for("the window's opacity property", opacity_property, timeout=5)
    check("3031741620" in opacity, "level 1 is not alpha 180: %s" % opacity)

    # Black at alpha 180 over white: 255 - 180 = 75, give or take rounding.
    def blended():
        shot = d.screenshot()
        r, gr, b = shot.window_pixel(g, 3, 3)
        return 70 <= r <= 80 and r == gr == b and shot
    wait_for("the blended window", blended, timeout=10)

    d.activate(w)
    for x, y in ((3, 3), cell(0, 0), (150, 75), (200, 130)):
        d.activate(w)
        d.click(g.x + x, g.y + y)
        check(d.active_window() == below, "a click at (%d, %d) did not fall through" % (x, y))

    d.activate(w)
    d.key("alt+F4")
    status = app.wait_exit(timeout=5)
    check(status == 0, "exit status %d" % status)
    settings = d.settings()
    check(settings is not None and settings.get("mouse") == 1, "settings after close: %s" % settings)


run(test, compositor=True)
