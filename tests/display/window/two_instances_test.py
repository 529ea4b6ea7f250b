"""Two meters on one desktop, each in a settings folder of its own (one
meter runs per folder): the harness hands each run its own meter window and
tray icon, never the other's (a window search by pid and title must require
both)."""

import os
import re
import signal


def owner(desktop, wid):
    m = re.search(r"= (\d+)", desktop.prop(wid, "_NET_WM_PID"))
    return int(m.group(1)) if m else None


def test_two_instances(desktop):
    desktop.write_settings(xpos=100, ypos=100)
    first = desktop.start_program()
    first.wait_started()
    other = os.path.join(desktop.dir, "other")
    os.mkdir(other)
    with open(os.path.join(other, "tessaly.ini"), "w", encoding="utf-8") as f:
        f.write("xpos 600\nypos 400\ntop 0\nmode 1\nmouse 0\ntransparent 0\ncolor 1\n")
    second = desktop.start_program(cwd=other)
    second.wait_started()
    for app in (first, second):
        for wid in (app.meter_id, app.icon_id):
            assert owner(desktop, wid) == app.process.pid, \
                f"window {wid} of run {app.process.pid} belongs to {owner(desktop, wid)}"
    assert first.meter_id != second.meter_id and first.icon_id != second.icon_id, "both runs got the same windows"
    assert (second.meter().x, second.meter().y) == (600, 400), f"the second meter is at {second.meter()}"
    for app in (second, first):
        app.process.send_signal(signal.SIGTERM)
        assert app.wait_exit(10) == 0, f"run {app.process.pid} did not end cleanly: {app.output()}"

