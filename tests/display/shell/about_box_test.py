"""The about box opens from the tray menu and from the window's own menu; a
press on its blue link starts the desktop's default handler (a recording
stand-in for xdg-open) with the address, a press elsewhere starts nothing,
and the box stays open until OK, Enter or Esc."""

import time

from desktop_session import SCREEN_SIZE, wait_for

ADDRESS = "https://www.example.org/tessaly/feedback.html"


def is_link_blue(p):
    r, g, b = p
    return b >= 0xC0 and r <= 0x60 and g <= 0x60


def wait_about_box(app):
    box = wait_for("the about box",
                   lambda: next((w for w in app.popups() if w.width >= 120 and w.height >= 150), None), 10)
    time.sleep(0.3)
    return box


def blue_pixels(desktop, box):
    shot = desktop.screenshot()
    return [(x, y) for y in range(box.y, box.y + box.height) for x in range(box.x, box.x + box.width)
            if is_link_blue(shot.pixel(x, y))]


def test_about_box(desktop):
    app = desktop.start_program()
    meter = app.wait_started()

    app.open_tray_menu()
    app.choose(["Down"] * 8 + ["Return"])
    box = wait_about_box(app)
    # Centred on the screen, clear of its edges.
    assert abs(box.x + box.width // 2 - SCREEN_SIZE[0] // 2) <= 2 and box.y >= 100, f"the about box at {box}"
    blue = blue_pixels(desktop, box)
    assert len(blue) > 30, f"no blue link in the about box {box}"
    left = min(x for x, _ in blue)
    right = max(x for x, _ in blue)
    top = min(y for _, y in blue)
    bottom = max(y for _, y in blue)
    assert bottom - top >= 14, "the link is not two lines high"

    # A press on the top half of the box, away from the link, opens nothing.
    desktop.click(box.x + box.width // 2, box.y + box.height // 4)
    time.sleep(1.0)
    assert desktop.opened_addresses() == [], f"a press beside the link opened {desktop.opened_addresses()}"

    desktop.click((left + right) // 2, (top + bottom) // 2)
    wait_for("xdg-open to be started", desktop.opened_addresses, 10)
    time.sleep(0.5)
    assert desktop.opened_addresses() == [ADDRESS], f"xdg-open was given {desktop.opened_addresses()}"
    # The meter's own way of sending images to X is not the browser's.
    assert desktop.opener_image_choices() == ["(unset)"], \
        f"xdg-open was started with QT_XCB_NO_MITSHM={desktop.opener_image_choices()}"
    assert any(w.id == box.id for w in app.popups()), "the about box closed on the link"

    desktop.key("Escape")
    wait_for("Esc to close the about box", lambda: not app.popups(), 5)

    # The same box from the window's own menu ("软件信息..."), closed with Enter.
    app.open_window_menu(meter.x + 150, meter.y + 60)
    app.choose(["Down", "Return"])
    again = wait_about_box(app)
    assert (again.width, again.height) == (box.width, box.height), f"a different box from the window's menu: {again}"
    desktop.key("Return")
    wait_for("Enter to close the about box", lambda: not app.popups(), 5)
    assert app.running(), "the program ended with the about box"

    app.open_tray_menu()
    app.choose(["Down"] * 9 + ["Return"])
    status = app.wait_exit(15)
    assert status == 0, f"exit status {status}"

