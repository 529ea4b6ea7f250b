"""A close that comes from elsewhere while the tray icon's own handler is
still on the stack: with the tray menu open, or with the about box opened
from it, the sound server goes away (the worker asks to close) or the program
gets SIGTERM. The menu or box closes, the close sequence runs once the icon's
handler has returned, the settings are saved and the program ends with
status 0, never with a crash."""

import signal
import time

import pytest

from desktop_session import wait_for


# What is open, and what closes the program.
@pytest.mark.parametrize("opened", ["menu", "about"])
@pytest.mark.parametrize("closer", ["worker", "signal"])
def test_tray_close(desktop, opened, closer):
    desktop.write_settings(xpos=220, ypos=140, color=2)
    app = desktop.start_program()
    app.wait_started()
    app.wait_labels()

    app.open_tray_menu()
    if opened == "about":
        # 关于软件..., below the modes, the transparency and the colours.
        app.choose(["Down"] * 8 + ["Return"])
        wait_for("the about box", lambda: next((w for w in app.popups() if w.height >= 150), None), 10)
    time.sleep(0.3)
    assert app.popups(), "nothing open from the tray"

    if closer == "worker":
        desktop.kill_sound_server()
    else:
        app.process.send_signal(signal.SIGTERM)
    status = app.wait_exit(15)
    assert status == 0, f"exit status {status}: {app.output()}"
    settings = desktop.settings()
    assert settings is not None, "no settings file after the close"
    assert (settings["xpos"], settings["ypos"], settings["color"]) == (220, 140, 2), f"tessaly.ini holds {settings}"

