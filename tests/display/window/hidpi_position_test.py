"""At a scale factor above 1 the saved position stays where it was: three
starts in a row, the first with a full-screen round trip (chosen from the
tray menu, left with Esc), each ending with Alt+F4, leave xpos and ypos as
they were written, and the window comes up at the same place every time."""

import pytest

from desktop_session import wait_for

XPOS, YPOS = 100, 120
# The tray menu: 隐藏界面, 全屏显示, ...
FULL_SCREEN = ["Down", "Down", "Return"]


@pytest.mark.parametrize("scale", ["2", "1.5"])
def test_hidpi_position(desktop, scale):
    desktop.write_settings(xpos=XPOS, ypos=YPOS)
    places = []
    for run in range(3):
        app = desktop.start_program(env={"QT_SCALE_FACTOR": scale})
        meter = app.wait_started()
        places.append((meter.x, meter.y, meter.width, meter.height))
        if run == 0:
            app.open_tray_menu()
            app.choose(FULL_SCREEN)
            wait_for("full screen from the tray menu", lambda: app.meter().width == 1280, 10)
            desktop.key("Escape")
            wait_for("the meter back from full screen", lambda: app.meter().width == meter.width, 10)
            back = app.meter()
            assert (back.x, back.y) == (meter.x, meter.y), "back from full screen at %s, came up at %s" % (back, meter)
        desktop.activate(app.meter_id)
        desktop.key("alt+F4")
        assert app.wait_exit(15) == 0, "exit status %s: %s" % (app.process.returncode, app.output())
        settings = desktop.settings()
        assert (settings["xpos"], settings["ypos"]) == (XPOS, YPOS), \
            "run %d at scale %s saved %s" % (run + 1, scale, settings)
    assert len(set(places)) == 1, "the meter came up at %s at scale %s" % (places, scale)
    x, y, _, _ = places[0]
    assert (x, y) == (round(XPOS * float(scale)), round(YPOS * float(scale))), \
        "the meter is at %s on the screen for the logical position %s at scale %s" % ((x, y), (XPOS, YPOS), scale)
