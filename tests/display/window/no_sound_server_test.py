"""No sound server: the program shows the capture's warning box captioned
"Tessaly", never shows the meter window, and once the box is closed ends with
status 1, leaving no window, no tray icon and no settings file behind."""

import os
import re

from desktop_session import METER_SIZE, TITLE, check, run, wait_for


def test(d):
    app = d.start_program()

    def warning_box():
        for g in app.windows(TITLE):
            if g.mapped and "_NET_WM_WINDOW_TYPE_DIALOG" in d.prop(g.id, "_NET_WM_WINDOW_TYPE"):
                return g.id
        check(app.running(), "the program ended without a message: %s" % app.output())
        return None
    box = wait_for("the warning box", warning_box, timeout=20)
    check('"Tessaly"' in d.prop(box, "WM_NAME"), "caption: %s" % d.prop(box, "WM_NAME").strip())
    for g in app.windows(TITLE):
        check(not (g.mapped and (g.width, g.height) == METER_SIZE), "the meter window is shown")

    d.activate(box)
    d.key("Return")
    status = app.wait_exit(timeout=10)
    check(status == 1, "exit status %d" % status)
    check(re.search(r"^tessaly: cannot connect to the sound server: \S", app.output(), re.M),
          "no line on stderr names the cause: %s" % app.output())
    check(not os.listdir(d.work), "files left in the working directory: %s" % os.listdir(d.work))
    # The window manager may still be tearing frames down: read the tree again
    # until it holds still.
    def no_window_left():
        tree = d.x("xwininfo", "-root", "-tree", check_status=False)
        return "Can't query" not in tree and "root window" in tree and "tessaly" not in tree.lower()
    wait_for("no window of the program", no_window_left, timeout=5)


run(test, sound=False)
