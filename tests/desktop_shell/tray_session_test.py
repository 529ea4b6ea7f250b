"""The tray icon steers the meter: the double-click hides and shows it, the
menu changes style, colour scheme and transparency visibly and shows them
checked the next time, "退出" ends the program with status 0 and leaves the
choices and the position in tessaly.ini, and a restart restores them."""

import time

from desktop_session import (Session, check, is_green, is_grey_cell, is_root, is_white, run, wait_for)

DOWN = "Down"
STYLE_MENU = [DOWN] * 5 + ["Right"]
ALPHA_MENU = [DOWN] * 6 + ["Right"]
COLOUR_MENU = [DOWN] * 7 + ["Right"]
EXIT = [DOWN] * 9 + ["Return"]


def wait_metering(app, bar_test, what):
    """The intro is over once the tone's bars show in the scheme's colour."""
    wait_for(lambda: app.count_in_bars(bar_test) > 150, 40, what, interval=0.5)


def check_choices_checked(app):
    check(app.submenu_checks(STYLE_MENU, 3) == [1], "display style 柱状式 is not the one checked")
    check(app.submenu_checks(ALPHA_MENU, 6) == [5], "transparency 去背景 is not the one checked")
    check(app.submenu_checks(COLOUR_MENU, 5) == [1], "colour scheme 清新绿 is not the one checked")


def check_choices_visible(app):
    check(app.count_in_bars(is_grey_cell) < 20, "unlit cells still show: not the column style")
    check(app.count_in_bars(is_white) < 20, "bars are still white")
    check(app.count_in_bars(is_root) > 2000, "the background is not see-through")


def main(args):
    with Session(args.root, args.program) as session:
        session.write_settings("xpos 400\nypos 300\ntop 0\nmode 1\nmouse 0\ntransparent 0\ncolor 1\n")
        app = session.start_program()
        meter = app.wait_started()
        check((meter.x, meter.y) == (400, 300), f"window not at the saved position: {meter}")
        wait_metering(app, is_white, "white bars of the live meter")

        # A single click is only the first half of a double-click.
        x, y = app.icon().center()
        session.click(x, y)
        time.sleep(1.0)
        check(app.meter().mapped, "a single click on the icon hid the window")
        session.click(x, y, repeat=2)
        wait_for(lambda: not app.meter().mapped, 5, "the window to hide on a double-click")
        session.click(x, y, repeat=2)
        wait_for(lambda: app.meter().mapped, 5, "the window to show on a double-click")
        # The menu's first item does the same.
        for mapped in (False, True):
            app.open_tray_menu()
            app.choose([DOWN, "Return"])
            wait_for(lambda: app.meter().mapped == mapped, 5,
                     f"the first menu item to {'show' if mapped else 'hide'} the window")

        # Drag the window to a new place with the left button.
        session.xdotool("mousemove", meter.x + 150, meter.y + 60)
        session.xdotool("mousedown", 1)
        for _ in range(4):
            time.sleep(0.1)
            session.xdotool("mousemove_relative", "--", 30, 15)
        time.sleep(0.2)
        session.xdotool("mouseup", 1)
        wait_for(lambda: (app.meter().x, app.meter().y) == (520, 360), 5, f"the window to move by the drag")

        check(app.count_in_bars(is_grey_cell) > 1000, "block style shows no unlit cells")
        app.open_tray_menu()
        app.choose(STYLE_MENU, [DOWN, "Return"])
        wait_for(lambda: app.count_in_bars(is_grey_cell) < 20, 5, "the column style to replace the cells")

        app.open_tray_menu()
        app.choose(COLOUR_MENU, [DOWN, "Return"])
        wait_for(lambda: app.count_in_bars(is_green) > 150, 5, "green bars")

        check(app.count_in_bars(is_root) == 0, "the background is see-through while opaque")
        app.open_tray_menu()
        app.choose(ALPHA_MENU, [DOWN] * 5 + ["Return"])
        wait_for(lambda: app.count_in_bars(is_root) > 2000, 5, "the background to be removed")

        check_choices_checked(app)
        check_choices_visible(app)

        app.open_tray_menu()
        app.choose(EXIT)
        status = app.wait_exit(15)
        check(status == 0, f"exit status {status}")
        saved = session.read_settings()
        lines = saved.split("\n")
        check(len(lines) == 11 and lines[-1] == "", f"tessaly.ini does not hold ten lines: {saved!r}")
        check(lines[:8] == ["xpos 520", "ypos 360", "top 0", "mode 2", "mouse 0", "transparent 5", "color 2", ""],
              f"tessaly.ini holds {lines[:8]}")

        again = session.start_program()
        meter = again.wait_started()
        check((meter.x, meter.y) == (520, 360), f"restart did not restore the position: {meter}")
        wait_metering(again, is_green, "green bars after the restart")
        check_choices_visible(again)
        check_choices_checked(again)
        again.open_tray_menu()
        again.choose(EXIT)
        status = again.wait_exit(15)
        check(status == 0, f"exit status {status} after the restart")
        check(session.read_settings() == saved, "the second run did not rewrite the same settings")


if __name__ == "__main__":
    run(main)
