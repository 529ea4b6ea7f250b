"""The sound server goes away while the meter runs: the failed recording asks
the window to close from the worker thread, and the program runs its whole
close sequence by itself, saving the settings and ending with status 0."""

import re


def test_sound_server_lost(desktop):
    app = desktop.start_program()
    app.wait_meter()
    app.wait_labels()
    desktop.kill_sound_server()
    status = app.wait_exit(timeout=10)
    assert status == 0, "exit status %d" % status
    assert desktop.settings() is not None, "no settings file after the close"
    assert re.search(r"^tessaly: .*sound server.*\S", app.output(), re.M), \
        "no line on stderr names the cause: %s" % app.output()

