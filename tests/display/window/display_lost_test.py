"""The X server goes away while the meter runs, many times over: the program
stops its worker and the sound server's thread before anything they use is
freed, saves the settings, says on stderr that the display was lost and ends
with status 1: never a crash signal, never a sanitizer report, never a
half-written tessaly.ini.

The twenty runs come in two halves, each on a desktop of its own, so that
ctest can run them side by side; every run keeps its own settings and its own
moment of the kill whichever half it is in."""

import random
import time

import pytest


RUNS = 20
KEYS = ["xpos", "ypos", "top", "mode", "mouse", "transparent", "color"]

# Where within the analysis cycle each run loses its display.
_rng = random.Random(20)
KILL_DELAYS = [_rng.uniform(0.0, 0.2) for _ in range(RUNS)]


@pytest.mark.parametrize("runs", [range(0, RUNS // 2), range(RUNS // 2, RUNS)], ids=["first", "second"])
def test_display_lost(desktop, runs):
    for n in runs:
        if n > runs.start:
            desktop.restart_desktop()
        desktop.write_settings(xpos=100 + 10 * n, ypos=120, mode=1 + n % 3, color=1 + n % 5)
        app = desktop.start_program()
        app.wait_started()
        app.wait_labels()
        time.sleep(KILL_DELAYS[n])
        desktop.kill_display()
        status = app.wait_exit(15)
        output = app.output()
        assert status == 1, f"run {n + 1}: exit status {status}: {output}"
        assert "Sanitizer" not in output, f"run {n + 1}: {output}"
        assert "tessaly: the display connection was lost" in output, f"run {n + 1}: nothing said: {output}"
        settings = desktop.settings()
        assert settings is not None and list(settings) == KEYS, f"run {n + 1}: tessaly.ini holds {settings}"
        assert ((settings["xpos"], settings["ypos"], settings["mode"], settings["color"])
              == (100 + 10 * n, 120, 1 + n % 3, 1 + n % 5)), f"run {n + 1}: tessaly.ini holds {settings}"
