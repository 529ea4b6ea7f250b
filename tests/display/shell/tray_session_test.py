"""The tray icon steers the meter: the double-click hides and shows it, the
menu changes style, colour scheme and transparency visibly and shows them
checked the next time, "退出" ends the program with status 0 and leaves the
choices and the position in tessaly.ini, and a restart restores them."""

import time

from desktop_session import ROOT_RGB, wait_for

DOWN = "Down"
STYLE_MENU = [DOWN] * 5 + ["Right"]
ALPHA_MENU = [DOWN] * 6 + ["Right"]
COLOUR_MENU = [DOWN] * 7 + ["Right"]
EXIT = [DOWN] * 9 + ["Return"]


def is_grey_cell(p):
    return all(0x16 <= c <= 0x26 for c in p)


def is_white(p):
    return min(p) >= 0xF0


def is_green(p):
    r, g, b = p
    return g >= 0x90 and g >= r + 0x40 and g >= b + 0x60


def is_root(p):
    return p == ROOT_RGB


def wait_metering(app, bar_test, what):
    """The intro is over once the tone's bars show in the scheme's colour."""
    wait_for(what, lambda: app.count_in_bars(bar_test) > 150, 40, interval=0.5)


def check_choices_checked(app):
    assert app.submenu_checks(STYLE_MENU, 3) == [1], "display style 柱状式 is not the one checked"
    assert app.submenu_checks(ALPHA_MENU, 6) == [5], "transparency 去背景 is not the one checked"
    assert app.submenu_checks(COLOUR_MENU, 5) == [1], "colour scheme 清新绿 is not the one checked"


def check_choices_visible(app):
    assert app.count_in_bars(is_grey_cell) < 20, "unlit cells still show: not the column style"
    assert app.count_in_bars(is_white) < 20, "bars are still white"
    assert app.count_in_bars(is_root) > 2000, "the background is not see-through"


def test_tray_session(desktop):
    desktop.write_settings(xpos=400, ypos=300)
    app = desktop.start_program()
    meter = app.wait_started()
    assert (meter.x, meter.y) == (400, 300), f"window not at the saved position: {meter}"
    wait_metering(app, is_white, "white bars of the live meter")

    # A single click is only the first half of a double-click.
    x, y = app.icon().center()
    desktop.click(x, y)
    time.sleep(1.0)
    assert desktop.is_mapped(app.meter_id), "a single click on the icon hid the window"
    desktop.double_click(x, y)
    wait_for("the window to hide on a double-click", lambda: desktop.is_mapped(app.meter_id) is False, 5)
    desktop.double_click(x, y)
    wait_for("the window to show on a double-click", lambda: desktop.is_mapped(app.meter_id), 5)
    # The menu's first item does the same.
    for mapped in (False, True):
        app.open_tray_menu()
        app.choose([DOWN, "Return"])
        wait_for(f"the first menu item to {'show' if mapped else 'hide'} the window",
                 lambda: desktop.is_mapped(app.meter_id) is mapped, 5)

    # Drag the window to a new place with the left button.
    desktop.drag(meter.x + 150, meter.y + 60, 4 * 30, 4 * 15, steps=4, pause=0.1)
    wait_for("the window to move by the drag",
             lambda: (m := app.meter()) is not None and (m.x, m.y) == (520, 360), 5)

    assert app.count_in_bars(is_grey_cell) > 1000, "block style shows no unlit cells"
    app.open_tray_menu()
    app.choose(STYLE_MENU, [DOWN, "Return"])
    wait_for("the column style to replace the cells", lambda: app.count_in_bars(is_grey_cell) < 20, 5)

    app.open_tray_menu()
    app.choose(COLOUR_MENU, [DOWN, "Return"])
    wait_for("green bars", lambda: app.count_in_bars(is_green) > 150, 5)

    assert app.count_in_bars(is_root) == 0, "the background is see-through while opaque"
    app.open_tray_menu()
    app.choose(ALPHA_MENU, [DOWN] * 5 + ["Return"])
    wait_for("the background to be removed", lambda: app.count_in_bars(is_root) > 2000, 5)

    check_choices_checked(app)
    check_choices_visible(app)

    app.open_tray_menu()
    app.choose(EXIT)
    status = app.wait_exit(15)
    assert status == 0, f"exit status {status}"
    saved = desktop.read_settings()
    lines = saved.split("\n")
    assert len(lines) == 11 and lines[-1] == "", f"tessaly.ini does not hold ten lines: {saved!r}"
    assert lines[:8] == ["xpos 520", "ypos 360", "top 0", "mode 2", "mouse 0", "transparent 5", "color 2", ""], \
        f"tessaly.ini holds {lines[:8]}"

    again = desktop.start_program()
    meter = again.wait_started()
    assert (meter.x, meter.y) == (520, 360), f"restart did not restore the position: {meter}"
    wait_metering(again, is_green, "green bars after the restart")
    check_choices_visible(again)
    check_choices_checked(again)
    again.open_tray_menu()
    again.choose(EXIT)
    status = again.wait_exit(15)
    assert status == 0, f"exit status {status} after the restart"
    assert desktop.read_settings() == saved, "the second run did not rewrite the same settings"

