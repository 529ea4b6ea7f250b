"""The meter on the desktops people use, headless: GNOME Shell on Wayland with
Xwayland (with the AppIndicator extension, and without it: the window's own
menu then carries the tray's commands), GNOME Shell on X11, KDE Plasma on X11
and on Wayland with Xwayland, openbox, alone and with xfce4-panel's
StatusNotifier tray, and sway with Xwayland and swaybar's tray. Each desktop
starts once for all its checks;
one run of the program checks many things in turn, as a user would do them:

- the saved position at start, and "退出" ending with status 0 and the file
  written with that position;
- always on top and no taskbar entry kept from the start (top 1, mouse 1
  saved), across click-through changes, hide and show from the tray and a
  full-screen round trip;
- full screen chosen from the tray covering the monitor exactly, with the
  desktop's full-screen state, and the window back at its own place and
  size afterwards, still there at exit;
- Esc leaving full screen chosen from the tray while another window had the
  keyboard, with no click on the meter (which has the keyboard by then);
- the exported menu's marks after Esc, a double-click and a menu choice;
- on GNOME, no WM_TRANSIENT_FOR on the meter and no complaint about one in
  mutter's log.

Where a desktop cannot show something, the test says so rather than leave
it out unnoticed:
- without a StatusNotifier host (GNOME without AppIndicator, openbox alone)
  the window's own menu leaves out hiding and click-through, which would shut
  the user out of it: there full screen goes by double-clicks and by that
  menu with Esc, and no other window takes the keyboard first (the menu's
  own click gives it to the meter);
- openbox grants no full-screen state to the meter (full_screen_state);
- sway centres every floating X window, whatever it asks (places_itself),
  and shows no on-top or taskbar state (kept): there the checks hold the
  meter to where sway put it and its size, and the marks tell the states.
The program runs on X11 everywhere here (Xwayland on the Wayland desktops).
Native Wayland, where it has no position, on-top, input shape or opacity of
its own, is tests/display/shell/wayland_session_test.py; the XEmbed trays
(trayer, xfce4-panel's systray) have tests of their own there too."""

import re

import pytest

from desktop_fixtures import DESKTOP_IDS, DesktopTray
from gnome_rig import GnomeRig
from headless_desktop import wait_for
from openbox_rig import OpenboxRig
from sway_rig import SwayRig

SCREEN = (0, 0, 1280, 800)
X, Y = 200, 150
CORNER = (X, Y, 300, 150)
SAVED = "xpos %d\nypos %d\ntop 1\nmode 1\nmouse 1\ntransparent 0\ncolor 1\n" % (X, Y)
KEPT = {"ABOVE", "SKIP_TASKBAR"}
# The marks the test follows; the display style and colour stay as saved.
FOLLOWED = {"全屏显示", "界面置顶", "鼠标穿透", "不透明", "20 %", "40 %", "60 %", "80 %", "去背景"}

# The window's own menu without a tray: 全屏显示, 界面置顶, 显示模式, 设置透明度,
# 频谱条颜色, 关于软件..., 退出, 软件信息...
WINDOW_MENU_FULL_SCREEN = ["Down", "Return"]
WINDOW_MENU_EXIT = ["Down"] * 7 + ["Return"]

DESKTOPS = pytest.mark.parametrize("headless_desktop", list(DESKTOP_IDS), indirect=True, scope="module")


class Marks:
    """The exported menu's check marks, as a StatusNotifier host reads them."""

    def __init__(self, rig):
        self.tray = DesktopTray(rig.env["DBUS_SESSION_BUS_ADDRESS"])
        self.item = self.tray.program_item()

    def now(self):
        return {e["label"] for e in self.tray.layout(self.item) if e.get("toggle-state") == 1} & FOLLOWED

    def expect(self, want, what):
        try:
            wait_for(what, lambda: self.now() == set(want), 5)
        except Exception:
            raise AssertionError("%s: the exported menu marks %s, not %s" % (what, sorted(self.now()), sorted(want)))

    def choose(self, label):
        self.tray.click(self.item, label)


def no_transient_parent(rig, app):
    """On GNOME, while the meter is up: it names no transient parent, and
    mutter has had nothing to say about the transient parent of any of the
    program's windows (the meter, its menus)."""
    if isinstance(rig, GnomeRig):
        transient = rig.x("xprop", "-id", app.meter_id, "WM_TRANSIENT_FOR", check_status=False)
        assert "not found" in transient, "the meter names a transient parent: %s" % transient
        complaints = re.findall(r"Invalid WM_TRANSIENT_FOR window \w+ specified for 0x[0-9a-f]+",
                                rig.log_text("gnome-shell.log"))
        assert not complaints, "mutter complains about a transient parent: %s" % complaints


def full_screen_state(rig):
    """The state a window manager shows while the meter covers the monitor.
    openbox grants _NET_WM_STATE_FULLSCREEN to no window of the meter's kind
    (borderless, as KDE's override type asks): there the meter covers the
    monitor by its geometry alone, above the rest as it stays on top."""
    return set() if isinstance(rig, OpenboxRig) else {"FULLSCREEN"}


def kept(rig):
    """The states the meter keeps from the start (top 1, mouse 1 saved) as
    the window manager shows them. wlroots' X window manager (sway) keeps
    only the states it knows (full screen, maximised, modal, hidden,
    focused): it has no on-top layer and no taskbar to show them in; there a
    floating window such as the meter lies above the tiled ones anyway."""
    return set() if isinstance(rig, SwayRig) else KEPT


def places_itself(rig):
    """Whether the desktop puts the meter where it likes rather than at the
    saved position: sway centres every floating X window, at its map and at
    each move the window asks for. There the meter's own place is wherever
    sway put it, and that is what must hold and be saved."""
    return isinstance(rig, SwayRig)


def full_screen_and_back(app, enter, leave, what):
    enter()
    app.wait_geometry(SCREEN, "full screen (%s)" % what)
    app.wait_state(kept(app.rig) | full_screen_state(app.rig), what="full screen (%s)" % what)
    leave()
    # Back at its own corner and size: where the window manager saved it.
    app.wait_geometry(app.home, "back after full screen (%s)" % what)
    app.wait_state(kept(app.rig), {"FULLSCREEN"}, what="after full screen (%s)" % what)


def focus_elsewhere(on):
    """Another window takes the keyboard from the meter, by a click on it."""
    other = on.rig.spawn(["xmessage", "-geometry", "+700+450", "-name", "other", "-title", "other",
                          "another window"], log="other.log")
    wid = on.rig.wait_window("^other$", alive=other)
    x, y, _, _, _ = wait_for("the other window mapped", lambda: (lambda g: g if g and g[4] else None)(
        on.rig.geometry(wid)), 10)
    on.click(x + 4, y + 4)
    wait_for("the other window to take the keyboard", lambda: on.active_title() == "other", 5)
    return other


@DESKTOPS
def test_desktop_behaviour(headless_desktop):
    on = headless_desktop
    rig = on.rig
    app = on.start_meter(SAVED)
    app.wait_meter()
    app.home = app.geometry()
    if places_itself(rig):
        def placed():
            # sway's placement reaches the X window a moment after the map.
            g = app.geometry()
            return g if g == rig.placement(app.meter_id) else None
        app.home = wait_for("the meter where sway placed it", placed, 5)
        assert app.home[2:] == CORNER[2:], "not at its size: %s" % (app.home,)
    else:
        assert app.home == CORNER, "not at the saved position: %s" % (app.home,)
    app.wait_state(kept(rig), {"FULLSCREEN"}, what="at start with top 1 and mouse 1")
    # A choice made during the intro waits for its end: act on the live meter.
    app.wait_live()
    no_transient_parent(rig, app)

    def meter_centre():
        x, y, _, _ = app.geometry()
        return x + 150, y + 60

    if not rig.has_name("org.kde.StatusNotifierWatcher"):
        # No tray: the window's own menu (a saved click-through stays off,
        # or the right click would fall through).
        def from_window_menu(keys):
            def menu():
                on.click(*meter_centre(), button=3)
                wait_for("the window's menu", lambda: len(rig.find_windows(pid=app.process.pid)) > 1, 5)
                on.keys(*keys)
            return menu
        full_screen_and_back(app, lambda: on.double_click(*meter_centre()),
                             lambda: on.double_click(*meter_centre()), "double-clicks")
        full_screen_and_back(app, from_window_menu(WINDOW_MENU_FULL_SCREEN), lambda: on.keys("Escape"),
                             "from the window's menu, Esc")
        no_transient_parent(rig, app)
        at_exit = app.geometry()
        from_window_menu(WINDOW_MENU_EXIT)()
    else:
        marks = Marks(rig)
        marks.expect({"界面置顶", "鼠标穿透", "不透明"}, "at start")
        # Click-through off and on again, hidden and shown: still on top.
        for label, want in (("鼠标穿透", {"界面置顶", "不透明"}), ("鼠标穿透", {"界面置顶", "鼠标穿透", "不透明"})):
            marks.choose(label)
            marks.expect(want, "after %s" % label)
            app.wait_state(kept(rig), what="after %s toggled" % label)
        for label, mapped in (("隐藏界面", False), ("显示界面", True)):
            marks.choose(label)
            wait_for("%s from the menu" % label, lambda: app.mapped() is mapped, 5)
        app.wait_state(kept(rig), what="hidden and shown with click-through on")
        assert app.geometry() == app.home, "shown again at %s" % (app.geometry(),)

        # Full screen from the menu, after those changes, and back by the menu.
        full_screen_and_back(app, lambda: marks.choose("全屏显示"), lambda: marks.choose("全屏显示"),
                             "from the menu, twice")
        marks.expect({"界面置顶", "鼠标穿透", "不透明"}, "after full screen from the menu and back")

        # Esc, while another window has the keyboard and nobody clicks the meter.
        other = focus_elsewhere(on)

        def enter():
            marks.choose("全屏显示")
            # Full screen takes clicks: its menu says so while it lasts.
            marks.expect({"全屏显示", "界面置顶", "不透明"}, "in full screen chosen from the menu")
            wait_for("the meter to take the keyboard in full screen", lambda: on.active_title() == "Tessaly", 5)
        full_screen_and_back(app, enter, lambda: on.keys("Escape"), "from the menu, Esc")
        marks.expect({"界面置顶", "鼠标穿透", "不透明"}, "after Esc")
        rig.stop_process(other)

        # Double-clicks reach the meter once click-through is off.
        marks.choose("鼠标穿透")
        marks.expect({"界面置顶", "不透明"}, "click-through off")

        def double_click_in():
            on.double_click(*meter_centre())
            marks.expect({"全屏显示", "界面置顶", "不透明"}, "after a double-click")
        full_screen_and_back(app, double_click_in, lambda: on.double_click(*meter_centre()), "double-clicks")
        marks.expect({"界面置顶", "不透明"}, "after the second double-click")

        marks.choose("40 %")
        marks.expect({"界面置顶", "40 %"}, "after 40 % from the menu")
        app.wait_state(kept(rig), what="after a transparency level")
        no_transient_parent(rig, app)
        at_exit = app.geometry()
        marks.choose("退出")

    assert app.wait_exit() == 0, "exit status %s: %s" % (app.process.returncode, app.output())
    # Still at its own corner, seconds after the last full screen, and saved so.
    assert at_exit == app.home, "at %s when 退出 was chosen" % (at_exit,)
    lines = app.settings().split("\n")
    assert lines[:2] == ["xpos %d" % app.home[0], "ypos %d" % app.home[1]] and len(lines) > 7, \
        "tessaly.ini after 退出: %r" % lines
