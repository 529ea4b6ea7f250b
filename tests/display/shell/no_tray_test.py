"""Without a tray host the meter window's own right-button menu carries the
tray's commands, so the program keeps its controls: a saved click-through is
not switched on (the right click would fall through the window) but stays
the saved choice for a run with a tray, a display style chosen from that menu
is saved, and its "退出" ends the program."""

import pytest


# The window's menu without a tray: 全屏显示, 界面置顶, 显示模式, 设置透明度,
# 频谱条颜色, 关于软件..., 退出, 软件信息...
STYLE_MENU = ["Down"] * 3 + ["Right"]
EXIT = ["Down"] * 7 + ["Return"]


@pytest.mark.desktop(tray=False)
def test_no_tray(desktop):
    desktop.write_settings(xpos=200, ypos=100, mouse=1, color=3)
    app = desktop.start_program()
    meter = app.wait_started(tray=False)
    x, y = meter.x + 150, meter.y + 60

    menu = app.open_window_menu(x, y)
    assert menu.height > 150, f"the window's menu lacks the tray's items: {menu}"
    app.choose(STYLE_MENU, ["Down", "Return"])

    app.open_window_menu(x, y)
    app.choose(EXIT)
    status = app.wait_exit(15)
    assert status == 0, f"exit status {status}"
    lines = desktop.read_settings().split("\n")
    assert lines[:7] == ["xpos 200", "ypos 100", "top 0", "mode 2", "mouse 1", "transparent 0", "color 3"], \
        f"tessaly.ini holds {lines[:7]}"

