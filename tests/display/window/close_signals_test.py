"""SIGTERM, SIGINT and SIGHUP close the program as Alt+F4 does: the close
sequence runs from the event loop, the settings are saved with the window
where it is, and the program ends with status 0. A close right after the
window was hidden and shown again from the tray, while the intro still
plays, saves the window's real position, never 0,0."""

import signal
import time

from desktop_session import DOUBLE_CLICK_INTERVAL, wait_for

CASES = [
    # (signal, x, y, hide and show first)
    (signal.SIGTERM, 210, 130, False),
    (signal.SIGINT, 330, 260, False),
    (signal.SIGHUP, 450, 170, False),
    (signal.SIGTERM, 260, 310, True),
]


def test_close_signals(desktop):
    for sig, x, y, hide_show in CASES:
        name = signal.Signals(sig).name + (" after a hide and show" if hide_show else "")
        desktop.write_settings(xpos=x, ypos=y, mode=2, color=4)
        app = desktop.start_program()
        meter = app.wait_started()
        assert (meter.x, meter.y) == (x, y), f"{name}: the meter starts at {meter.x},{meter.y}"
        if hide_show:
            icon = app.icon().center()
            desktop.double_click(*icon)
            wait_for("the meter to hide", lambda: desktop.is_mapped(app.meter_id) is False, 5)
            time.sleep(DOUBLE_CLICK_INTERVAL)
            desktop.double_click(*icon)
            wait_for("the meter to show", lambda: desktop.is_mapped(app.meter_id), 5)
        else:
            time.sleep(1.0)
        app.process.send_signal(sig)
        status = app.wait_exit(10)
        assert status == 0, f"{name}: exit status {status}: {app.output()}"
        settings = desktop.settings()
        assert settings is not None, f"{name}: no settings file"
        assert (settings["xpos"], settings["ypos"], settings["mode"], settings["color"]) == (x, y, 2, 4), \
            f"{name}: tessaly.ini holds {settings}"

