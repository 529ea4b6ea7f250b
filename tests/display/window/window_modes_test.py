"""The window modes once the meter runs: another window covers it while it is
not topmost, a drag moves it, a double-click makes it full screen and
topmost, Esc puts it back at its corner, and Alt+F4 ends the program with
status 0 even while the sound server hangs (the worker is then ended by
force)."""

import time

from desktop_session import METER_SIZE, SCREEN_SIZE


def test_window_modes(desktop):
    app = desktop.start_program()
    w = app.wait_meter().id
    app.wait_labels()

    other = desktop.window_below(200, 100, 400, 300)
    desktop.activate(other)
    assert desktop.is_above(other, w), "the meter stays above another window without being topmost"

    g = desktop.geometry(w)
    desktop.drag(g.x + 40, g.y + 30, 200, 100)
    g = desktop.geometry(w)
    assert (g.x, g.y, g.width, g.height) == (250, 150) + METER_SIZE, "after the drag: %s" % g

    desktop.double_click(g.x + 150, g.y + 60)
    time.sleep(0.5)
    full = desktop.geometry(w)
    assert (full.x, full.y, full.width, full.height) == (0, 0) + SCREEN_SIZE, "full screen: %s" % full
    assert "_NET_WM_STATE_ABOVE" in desktop.wm_state(w), "full screen is not topmost"
    desktop.activate(other)
    assert desktop.is_above(w, other), "another window came above the full-screen meter"

    # A press in full screen moves nothing.
    desktop.drag(640, 400, 100, 100)
    full = desktop.geometry(w)
    assert (full.x, full.y) == (0, 0), "full screen moved by a drag: %s" % full
    desktop.key("Escape")
    time.sleep(0.5)
    back = desktop.geometry(w)
    assert (back.x, back.y, back.width, back.height) == (250, 150) + METER_SIZE, "after Esc: %s" % back
    assert "_NET_WM_STATE_ABOVE" not in desktop.wm_state(w), "still topmost after leaving full screen"
    desktop.activate(other)
    assert desktop.is_above(other, w), "the meter stays above another window after leaving full screen"

    # No sound arrives any more: the worker waits inside its recording until
    # the close sequence gives up on it.
    desktop.hang_sound_server()
    time.sleep(0.3)
    desktop.activate(w)
    closing = time.monotonic()
    desktop.key("alt+F4")
    status = app.wait_exit(timeout=10)
    took = time.monotonic() - closing
    assert status == 0, "exit status %d" % status
    # The close waits 1200 ms for the worker, then ends it: the worker's waits,
    # those for the hung server's replies included, give way at once.
    assert 1.2 <= took < 1.2 + 1.5, "closing with a hung sound server took %.2f s" % took
    settings = desktop.settings()
    assert settings is not None and (settings.get("xpos"), settings.get("ypos")) == (250, 150), \
        "settings after close: %s" % settings

