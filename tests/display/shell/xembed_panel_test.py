"""With xfce4-panel started after the program, there was no StatusNotifier
host when the icon was made: Qt docks it in the panel's XEmbed tray once the
panel comes. There a single click does nothing, a double-click hides and
shows, and the right button opens the one tray menu (never a second one),
whose entries work."""

import pytest
import time

from desktop_session import wait_for
from xfce_panel import XfcePanel

DOWN = "Down"


@pytest.mark.desktop(tray=False)
def test_xembed_panel(desktop):
    app = desktop.start_program()
    app.wait_meter(30)
    with XfcePanel(desktop) as panel:
        def docked():
            return next((g for g in app.windows() if g.mapped and 1 < g.width <= 48 and g.height <= 48), None)
        icon = wait_for("the icon docked in the panel", docked, 20, interval=0.2)
        app.icon_id = icon.id
        assert panel.items() == [], "the icon registered as a StatusNotifier item too: %s" % panel.items()

        x, y = icon.center()
        desktop.click(x, y)
        time.sleep(1.0)
        assert desktop.is_mapped(app.meter_id), "a single click on the icon hid the window"
        for mapped in (False, True):
            time.sleep(0.5)
            desktop.double_click(x, y)
            wait_for("a double-click to %s the window" % ("show" if mapped else "hide"),
                     lambda: desktop.is_mapped(app.meter_id) is mapped, 5)

        app.open_tray_menu()
        time.sleep(1.0)
        assert len(app.popups()) == 1, "more than one menu opened: %s" % app.popups()
        app.choose([DOWN, "Return"])
        wait_for("the first entry to hide the window", lambda: desktop.is_mapped(app.meter_id) is False, 5)

        app.open_tray_menu()
        app.choose([DOWN] * 9 + ["Return"])
        status = app.wait_exit(15)
        assert status == 0, "exit status %s" % status

