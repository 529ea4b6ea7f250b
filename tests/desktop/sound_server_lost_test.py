"""The sound server goes away while the meter runs: the failed recording asks
the window to close from the worker thread, and the program runs its whole
close sequence by itself, saving the settings and ending with status 0."""

import signal
import os

from desktop import check, run


def test(d):
    d.start_sound()
    d.start_app()
    w = d.meter_window()
    d.wait_for_meter(w)
    os.kill(d.sound_pid, signal.SIGKILL)
    status = d.wait_exit(timeout=10)
    check(status == 0, "exit status %d" % status)
    check(d.settings() is not None, "no settings file after the close")


run(test)
