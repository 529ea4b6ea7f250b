"""The sound server fails the start in ways the user cannot see from the
capture's messages alone, and the program says why in a box and in one line
on stderr: a PULSE_SOURCE that names no source ends it with status 1 once the
box is closed, and the line names that source; a
server that does not answer shows the capture's "电脑没有声卡" after the
server's timeout, with a line naming the timeout."""

import re

from desktop_session import TITLE, wait_for


def warning_box(desktop, app):
    for g in app.windows(TITLE):
        if g.mapped and "_NET_WM_WINDOW_TYPE_DIALOG" in desktop.prop(g.id, "_NET_WM_WINDOW_TYPE"):
            return g
    assert app.running(), "the program ended without a message: %s" % app.output()
    return None


def test_sound_source_failures(desktop):
    app = desktop.start_program(env={"PULSE_SOURCE": "no_such_source"})
    box = wait_for("the box that says why", lambda: warning_box(desktop, app), timeout=20)
    desktop.activate(box.id)
    desktop.key("Return")
    status = app.wait_exit(10)
    assert status == 1, f"exit status {status}"
    lines = [line for line in app.output().splitlines() if line.startswith("tessaly: ")]
    assert len(lines) == 1 and re.search(r'"no_such_source".*: \S', lines[0]), \
        f"not one line naming the source: {app.output()}"
    assert desktop.settings() is None, "a settings file was written"

    desktop.hang_sound_server()
    app = desktop.start_program()
    box = wait_for("the warning box", lambda: warning_box(desktop, app), timeout=20)
    # The message box's caption is not cut short.
    assert box.width >= 220, f"the warning box is {box.width} pixels wide"
    assert re.search(r"^tessaly: .*sound server.*: Timeout", app.output(), re.M), \
        f"no line names the timeout: {app.output()}"
    desktop.activate(box.id)
    desktop.key("Return")
    status = app.wait_exit(10)
    assert status == 1, f"exit status {status}"

