"""A short run of the cost measurement (3 s windows, the plain window only),
so that the script keeps working: it must end well and print a row of
figures for the window, its cycle-time readout and private memory included.
What the figures are is not judged; they are measurements, not targets."""

import os
import re
import subprocess
import sys

MEASURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "measure")
NUMBER = r"\d+(\.\d+)?"


def test_measure_short(tessaly_program, option):
    result = subprocess.run([sys.executable, MEASURE, "--seconds", "3", "--modes", "window",
                             "--program", tessaly_program, "--readout", option("--readout"),
                             "--floor", option("--floor")],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=170)
    sys.stderr.write(result.stderr)
    print(result.stdout)
    assert result.returncode == 0, "measure ended with status %d" % result.returncode
    rows = [line.split() for line in result.stdout.splitlines() if line.startswith("window ")]
    # The two full-screen columns (memory after leaving it, entry time) are "-".
    assert len(rows) == 1 and len(rows[0]) == 19 and all(re.fullmatch(NUMBER, cell) or i in (10, 11)
                                                          for i, cell in enumerate(rows[0][1:])), \
        "no row of nineteen figures for the window in the table"
