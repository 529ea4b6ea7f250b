"""The window modes once the meter runs: another window covers it while it is
not topmost, a drag moves it, a double-click makes it full screen and
topmost, Esc puts it back at its corner, and Alt+F4 ends the program with
status 0 even while the sound server hangs (the worker is then ended by
force)."""

import time

from desktop_session import METER_SIZE, SCREEN_SIZE, check, run


def test(d):
    app = d.start_program()
    w = app.wait_meter().id
    app.wait_labels()

    other = d.window_below(200, 100, 400, 300)
    d.activate(other)
    check(d.is_above(other, w), "the meter stays above another window without being topmost")

    g = d.geometry(w)
    d.drag(g.x + 40, g.y + 30, 200, 100)
    g = d.geometry(w)
    check((g.x, g.y, g.width, g.height) == (250, 150) + METER_SIZE, "after the drag: %s" % g)

    d.double_click(g.x + 150, g.y + 60)
    time.sleep(0.5)
    full = d.geometry(w)
    check((full.x, full.y, full.width, full.height) == (0, 0) + SCREEN_SIZE, "full screen: %s" % full)
    check("_NET_WM_STATE_ABOVE" in d.wm_state(w), "full screen is not topmost")
    d.activate(other)
    check(d.is_above(w, other), "another window came above the full-screen meter")

    # A press in full screen moves nothing.
    d.drag(640, 400, 100, 100)
    full = d.geometry(w)
    check((full.x, full.y) == (0, 0), "full screen moved by a drag: %s" % full)
    d.key("Escape")
    time.sleep(0.5)
    back = d.geometry(w)
    check((back.x, back.y, back.width, back.height) == (250, 150) + METER_SIZE, "after Esc: %s" % back)
    check("_NET_WM_STATE_ABOVE" not in d.wm_state(w), "still topmost after leaving full screen")
    d.activate(other)
    check(d.is_above(other, w), "the meter stays above another window after leaving full screen")

    # No sound arrives any more: the worker waits inside its recording until
    # the close sequence gives up on it.
    d.hang_sound_server()
    time.sleep(0.3)
    d.activate(w)
    closing = time.monotonic()
    d.key("alt+F4")
    status = app.wait_exit(timeout=10)
    took = time.monotonic() - closing
    check(status == 0, "exit status %d" % status)
    # The close waits 1200 ms for the worker, then ends it: the worker's waits,
    # those for the hung server's replies included, give way at once.
    check(1.2 <= took < 1.2 + 1.5, "closing with a hung sound server took %.2f s" % took)
    settings = d.settings()
    check(settings is not None and (settings.get("xpos"), settings.get("ypos")) == (250, 150),
          "settings after close: %s" % settings)


run(test)
