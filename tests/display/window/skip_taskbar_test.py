"""The meter window never gets a taskbar button and keeps its X window: it
carries _NET_WM_STATE_SKIP_TASKBAR when it starts with a saved `top 1`, and
on every show after a topmost toggle or a full-screen round trip followed by
a hide and show from the tray, always under the same X id."""

import time

from desktop_session import METER_SIZE, SCREEN_SIZE, TITLE, wait_for

# The tray menu while the window is shown: 隐藏界面, 全屏显示, 界面置顶, ...
SHOW_HIDE = ["Down", "Return"]
FULL_SCREEN = ["Down"] * 2 + ["Return"]
TOPMOST = ["Down"] * 3 + ["Return"]


def test_skip_taskbar(desktop):
    desktop.write_settings(xpos=300, ypos=200, top=1)
    app = desktop.start_program()
    meter = app.wait_started()
    app.wait_labels()
    wid = meter.id

    def expect(when, above):
        ids = [w.id for w in app.windows(TITLE) if w.mapped and (w.width, w.height) == METER_SIZE]
        assert ids == [wid], f"{when}: the meter is shown as {ids}, it was {wid}"
        state = desktop.wm_state(wid)
        assert "_NET_WM_STATE_SKIP_TASKBAR" in state, f"{when}: the window has a taskbar button: {state}"
        assert ("_NET_WM_STATE_ABOVE" in state) == above, f"{when}: topmost state {state}"

    def tray(keys):
        app.open_tray_menu()
        app.choose(keys)
        time.sleep(0.3)

    def hide_and_show():
        tray(SHOW_HIDE)
        wait_for("the meter to hide", lambda: desktop.is_mapped(wid) is False, 5)
        tray(SHOW_HIDE)
        wait_for("the meter to show", lambda: desktop.is_mapped(wid), 5)
        time.sleep(0.3)

    expect("start with top 1", True)
    tray(TOPMOST)
    expect("topmost off", False)
    hide_and_show()
    expect("topmost off, hidden and shown", False)
    tray(TOPMOST)
    hide_and_show()
    expect("topmost on, hidden and shown", True)

    tray(FULL_SCREEN)
    wait_for("full screen", lambda: (lambda g: g and (g.width, g.height) == SCREEN_SIZE)(desktop.geometry(wid)), 5)
    assert "_NET_WM_STATE_SKIP_TASKBAR" in desktop.wm_state(wid), "full screen has a taskbar button"
    # Full screen covers the tray: back with a double-click.
    desktop.double_click(640, 400)
    wait_for("the window size", lambda: (lambda g: g and (g.width, g.height) == METER_SIZE)(desktop.geometry(wid)), 5)
    hide_and_show()
    expect("full screen and back, hidden and shown", True)

    tray(["Down"] * 9 + ["Return"])
    assert app.wait_exit(15) == 0, "exit status"

