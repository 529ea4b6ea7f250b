"""The program on a private X display, with a 512 Hz tone played into a
private sound server: once the intro is over the window shows the tone's band
(and the two it leaks into) lit to the height its level gives, in the colours
of the chosen scheme, with the labels and the strip; after a double-click the
full-screen meter shows the same bands. The pictures are judged by
meter_picture_check, which knows what this tone and scheme should show."""

import subprocess
import time

import pytest


# The tone whose bands and heights meter_picture_check expects.
TONE = (512, 7000)

# The intro takes about 7 s, then the picture is held for 2 s.
LIVE_METER_TIMEOUT = 60
FULL_SCREEN_TIMEOUT = 20


def judge(desktop, checker, app, kind):
    """Screenshots until the checker is content or the time is up: the
    window's origin when found, and the last complaint ("" when content)."""
    timeout = LIVE_METER_TIMEOUT if kind == "window" else FULL_SCREEN_TIMEOUT
    deadline = time.monotonic() + timeout
    origin, complaint = None, "no screenshot taken"
    while time.monotonic() < deadline:
        app.check_running()
        shot = desktop.screenshot()
        result = subprocess.run([checker, kind, str(shot.width), str(shot.height)], input=shot.rgb_bytes(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        assert result.returncode in (0, 1), "meter_picture_check failed: %s" % result.stderr.decode(errors="replace")
        found, _, complaint = result.stdout.decode().partition("\n")
        complaint = complaint.strip()
        if found != "origin none":
            origin = tuple(int(v) for v in found.split()[1:])
        if not complaint:
            break
        time.sleep(0.2)
    return origin, complaint


@pytest.mark.desktop(tone=TONE)
def test_desktop_meter(desktop, option):
    checker = option("--checker")
    desktop.write_settings(xpos=100, ypos=200, color=2)
    app = desktop.start_program()

    origin, window_complaint = judge(desktop, checker, app, "window")
    # Full screen is still tried after a window that differs, as long as the
    # window was found, so that one run tells of both.
    assert origin is not None, "the window was not found: %s" % window_complaint
    desktop.double_click(origin[0] + 150, origin[1] + 60)
    _, full_screen_complaint = judge(desktop, checker, app, "full-screen")

    complaints = ["window: " + window_complaint] if window_complaint else []
    complaints += ["full screen: " + full_screen_complaint] if full_screen_complaint else []
    if complaints:
        pytest.fail("; ".join(complaints), pytrace=False)

