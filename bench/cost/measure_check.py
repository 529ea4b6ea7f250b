"""A short run of the cost measurement (3 s windows, the plain window only),
so that the script keeps working: it must end well and print a row of
figures for the window, its cycle-time readout and private memory included. What the figures
are is not judged; they are measurements, not targets.

  measure_check.py MEASURE --program PATH --readout PATH"""

import re
import subprocess
import sys


def main():
    measure, options = sys.argv[1], sys.argv[2:]
    result = subprocess.run([sys.executable, measure, "--seconds", "3", "--modes", "window"] + options,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=170)
    sys.stderr.write(result.stderr)
    print(result.stdout)
    if result.returncode != 0:
        print("FAILED: measure ended with status %d" % result.returncode, file=sys.stderr)
        return 1
    number = r"\d+(\.\d+)?"
    rows = [line.split() for line in result.stdout.splitlines() if line.startswith("window ")]
    # The two full-screen columns (memory after leaving it, entry time) are "-".
    if len(rows) != 1 or len(rows[0]) != 19 or not all(re.fullmatch(number, cell) or i in (10, 11)
                                                        for i, cell in enumerate(rows[0][1:])):
        print("FAILED: no row of nineteen figures for the window in the table", file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
