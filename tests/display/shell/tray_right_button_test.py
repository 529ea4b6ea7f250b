"""In an XEmbed tray (trayer) the right button acts on its release: the press
alone neither opens the menu nor brings the window forward; the release
brings the window above the window that had the keyboard, gives it the
keyboard and opens the menu, which Esc or a click elsewhere closes without
running a command."""

import time

from desktop_session import DOUBLE_CLICK_INTERVAL, wait_for


def test_tray_right_button(desktop):
    desktop.write_settings(xpos=200, ypos=150)
    app = desktop.start_program()
    app.wait_started()
    meter = app.meter()
    # Another window over the meter, with the keyboard.
    other = desktop.window_below(meter.x + 40, meter.y + 20, 200, 100)
    desktop.activate(other)
    wait_for("the other window above the meter with the keyboard",
             lambda: desktop.active_window() == other and desktop.is_above(other, app.meter_id), 5)

    x, y = app.icon().center()
    time.sleep(DOUBLE_CLICK_INTERVAL)
    desktop.mouse_to(x, y)
    time.sleep(0.1)
    desktop.x("xdotool", "mousedown", 3)
    time.sleep(1.0)
    assert not app.popups(), "the press alone opened %s" % app.popups()
    assert desktop.active_window() == other and desktop.is_above(other, app.meter_id), \
        "the press alone brought the meter forward"

    desktop.x("xdotool", "mouseup", 3)
    wait_for("the tray menu on the release", app.popups, 5)
    assert desktop.is_above(app.meter_id, other), "the menu opened with the meter still behind"
    wait_for("the meter to have the keyboard", lambda: desktop.active_window() == app.meter_id, 5)

    # Closed by Esc, then, opened again, by a click elsewhere: no command runs.
    desktop.key("Escape")
    wait_for("the menu closed by Esc", lambda: not app.popups(), 5)
    time.sleep(DOUBLE_CLICK_INTERVAL)
    desktop.click(x, y, button=3)
    wait_for("the tray menu again", app.popups, 5)
    desktop.click(700, 600)
    wait_for("the menu closed by a click elsewhere", lambda: not app.popups(), 5)
    time.sleep(0.5)
    now = app.meter()
    assert now.mapped and (now.x, now.y, now.width) == (meter.x, meter.y, meter.width), \
        "closing the menu ran a command: the meter is now %s, was %s" % (now, meter)
    assert app.running(), "the program ended: %s" % app.output()
