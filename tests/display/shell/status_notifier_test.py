"""With xfce4-panel running before the program starts, Qt hands the tray icon
to the panel as a StatusNotifier item over D-Bus. The item exports the whole
tray menu, labelled and checked for the current state; the panel's clicks on
its entries reach the program (hide and show, a display style, exit), and a
click on the item itself, which such a host reports as one activation and
never as a double-click, hides and shows the window. Checked both through
the calls the panel makes and by hand on the panel; a host that asks the
item to open its menu at a point (swaybar does) gets the program's own popup
there, not at the pointer, and Esc or a click elsewhere closes it."""

import pytest
import time

from desktop_session import wait_for
from xfce_panel import XfcePanel

EXPECTED = ["隐藏界面", "全屏显示", "界面置顶", "鼠标穿透", "显示模式", "柱块式", "柱状式", "飘浮式", "设置透明度",
            "不透明", "20 %", "40 %", "60 %", "80 %", "去背景", "频谱条颜色", "经典白", "清新绿", "天空蓝", "浪漫紫",
            "高雅银", "关于软件...", "退出"]


def checked(panel, item):
    return [e["label"] for e in panel.layout(item) if e.get("toggle-state") == 1]


@pytest.mark.desktop(tray=False)
def test_status_notifier(desktop):
    with XfcePanel(desktop) as panel:
        app = desktop.start_program()
        app.wait_meter(30)
        wait_for("the program's StatusNotifier item", lambda: len(panel.items()) == 1, 15, interval=0.2)
        item = panel.items()[0]
        assert panel.menu_path(item) != "/NO_DBUSMENU", "the item exports no menu"
        labels = [e["label"] for e in panel.layout(item) if e.get("label")]
        assert labels == EXPECTED, "the exported menu holds %s" % labels
        assert checked(panel, item) == ["柱块式", "不透明", "经典白"], "checked: %s" % checked(panel, item)

        # The first entry hides and shows, and is relabelled for the next time.
        for label, mapped, next_label in (("隐藏界面", False, "显示界面"), ("显示界面", True, "隐藏界面")):
            panel.click(item, label)
            wait_for("%s from the panel's menu" % label, lambda: desktop.is_mapped(app.meter_id) is mapped, 5)
            wait_for("the entry to read %s" % next_label,
                     lambda: any(e.get("label") == next_label for e in panel.layout(item)), 5)

        # A click on the icon: the host's one activation hides, the next shows.
        for mapped in (False, True):
            panel.activate(item)
            wait_for("a click on the icon to %s the window" % ("show" if mapped else "hide"),
                     lambda: desktop.is_mapped(app.meter_id) is mapped, 5)

        # The same by hand on the panel: a left click on the icon, and the
        # panel's own rendering of the exported menu on a right click.
        x, y = wait_for("the icon on the panel", panel.icon_center, 10, interval=0.5)
        for mapped in (False, True):
            time.sleep(0.6)
            desktop.click(x, y)
            wait_for("a click on the panel's icon to %s the window" % ("show" if mapped else "hide"),
                     lambda: desktop.is_mapped(app.meter_id) is mapped, 5)
        for mapped in (False, True):
            time.sleep(0.6)
            desktop.click(x, y, button=3)
            time.sleep(0.8)
            desktop.key("Down", "Return", delay=150)
            wait_for("the first entry of the panel's menu to %s the window" % ("show" if mapped else "hide"),
                     lambda: desktop.is_mapped(app.meter_id) is mapped, 5)

        # A host that asks the item for its menu gets the program's own popup.
        for mapped in (False, True):
            panel.context_menu(item)
            wait_for("the program's menu", app.popups, 5)
            app.choose(["Down", "Return"])
            wait_for("its first entry to %s the window" % ("show" if mapped else "hide"),
                     lambda: desktop.is_mapped(app.meter_id) is mapped, 5)

        # It opens where the host says, not at the pointer; Esc or a click
        # elsewhere closes it with no command.
        desktop.mouse_to(100, 650)
        for point, close, how in (((600, 400), lambda: desktop.key("Escape"), "Esc"),
                                  ((450, 250), lambda: desktop.click(150, 600), "a click elsewhere")):
            panel.context_menu(item, *point)
            menu = wait_for("the program's menu", app.popups, 5)[0]
            assert (menu.x, menu.y) == point, "ContextMenu%s opened the menu at %s" % (point, (menu.x, menu.y))
            close()
            wait_for("the menu closed by %s" % how, lambda: not app.popups(), 5)
            assert desktop.is_mapped(app.meter_id), "closing the menu by %s hid the window" % how

        panel.click(item, "柱状式")
        wait_for("柱状式 checked", lambda: checked(panel, item) == ["柱状式", "不透明", "经典白"], 5)
        panel.click(item, "清新绿")
        wait_for("清新绿 checked", lambda: checked(panel, item) == ["柱状式", "不透明", "清新绿"], 5)

        panel.click(item, "退出")
        status = app.wait_exit(15)
        assert status == 0, "exit status %s" % status
        wait_for("the item to go", lambda: panel.items() == [], 5, interval=0.2)
        settings = desktop.settings()
        assert settings is not None and settings["mode"] == 2 and settings["color"] == 2, \
            "tessaly.ini holds %s" % settings




@pytest.mark.desktop(tray=False)
def test_context_menu_again_at_once(desktop):
    """The host asks for the menu again as soon as the last one has closed:
    after a click elsewhere, after Esc, and after its first entry, which
    hides the window that had the keyboard focus or shows it again. Qt takes
    the program out of the foreground some 100 ms after the hidden window
    lost the focus, which closes any menu open by then; the pauses before
    the next request sweep that moment."""
    with XfcePanel(desktop) as panel:
        app = desktop.start_program()
        app.wait_meter(30)
        wait_for("the program's StatusNotifier item", lambda: len(panel.items()) == 1, 15, interval=0.2)
        item = panel.items()[0]
        desktop.mouse_to(100, 650)
        rounds = [("a click elsewhere", lambda: desktop.click(150, 600), 0), ("Esc", lambda: desktop.key("Escape"), 0)]
        rounds += [("its first entry", lambda: app.choose(["Down", "Return"]), pause / 1000)
                   for pause in range(0, 100, 5) for _ in (0, 1)]
        mapped = True
        last = "nothing"
        for how, close, pause in rounds:
            panel.context_menu(item, 450, 250)
            wait_for("the program's menu right after one closed by %s" % last, app.popups, 5)
            close()
            if how != "its first entry":
                wait_for("the menu closed by %s" % how, lambda: not app.popups(), 5)
            else:
                mapped = not mapped
            time.sleep(pause)
            last = how
        wait_for("the window %s" % ("shown" if mapped else "hidden"),
                 lambda: desktop.is_mapped(app.meter_id) is mapped, 5)
