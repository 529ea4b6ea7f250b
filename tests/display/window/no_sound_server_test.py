"""No sound server: the program shows the capture's warning box captioned
"Tessaly", never shows the meter window, and once the box is closed ends with
status 1, leaving no window, no tray icon and no settings file behind."""

import pytest
import os
import re

from desktop_session import METER_SIZE, TITLE, wait_for


@pytest.mark.desktop(sound=False)
def test_no_sound_server(desktop):
    app = desktop.start_program()

    def warning_box():
        for g in app.windows(TITLE):
            if g.mapped and "_NET_WM_WINDOW_TYPE_DIALOG" in desktop.prop(g.id, "_NET_WM_WINDOW_TYPE"):
                return g.id
        assert app.running(), "the program ended without a message: %s" % app.output()
        return None
    box = wait_for("the warning box", warning_box, timeout=20)
    assert '"Tessaly"' in desktop.prop(box, "WM_NAME"), "caption: %s" % desktop.prop(box, "WM_NAME").strip()
    for g in app.windows(TITLE):
        assert not (g.mapped and (g.width, g.height) == METER_SIZE), "the meter window is shown"

    desktop.activate(box)
    desktop.key("Return")
    status = app.wait_exit(timeout=10)
    assert status == 1, "exit status %d" % status
    assert re.search(r"^tessaly: cannot connect to the sound server: \S", app.output(), re.M), \
        "no line on stderr names the cause: %s" % app.output()
    assert not os.listdir(desktop.work), "files left in the working directory: %s" % os.listdir(desktop.work)
    # The window manager may still be tearing frames down: read the tree again
    # until it holds still.
    def no_window_left():
        tree = desktop.x("xwininfo", "-root", "-tree", check_status=False)
        return "Can't query" not in tree and "root window" in tree and "tessaly" not in tree.lower()
    wait_for("no window of the program", no_window_left, timeout=5)

