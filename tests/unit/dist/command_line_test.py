"""tessaly's options: --help, --version and anything else, each answered
before the program looks for a display (there is none here, and Qt would
abort on the xcb platform without one).

    command_line_test.py PROGRAM VERSION"""

import os
import subprocess
import sys

program, version = sys.argv[1], sys.argv[2]

env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
env["QT_QPA_PLATFORM"] = "xcb"


def run(*args):
    result = subprocess.run([program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=20)
    return result.returncode, result.stdout, result.stderr


failures = []


def check(condition, what, args, result):
    if not condition:
        failures.append("%s %s: %s (status %d, stdout %r, stderr %r)" % (program, " ".join(args), what, *result))


HELP_MENTIONS = ["@DEFAULT_MONITOR@", "PULSE_SOURCE", ".monitor", "tessaly.ini", "tessaly-launch --playing",
                 "--version"]

for args in (["--help"], ["-h"], ["--version", "--help"]):
    result = status, out, err = run(*args)
    check(status == 0 and err == "", "help failed", args, result)
    missing = [m for m in HELP_MENTIONS if m not in out]
    check(not missing, "the help does not mention %s" % missing, args, result)

result = status, out, err = run("--version")
check((status, out, err) == (0, "tessaly %s\n" % version, ""), "not the version", ["--version"], result)

for args in (["--bogus"], ["-x"], ["stray"], ["--help", "--bogus"], ["--version", ""]):
    result = status, out, err = run(*args)
    check(status == 2, "status is not 2", args, result)
    check(out == "", "printed to stdout", args, result)
    lines = err.splitlines()
    check(len(lines) == 1 and lines[0].startswith("tessaly: ") and "'%s'" % args[-1] in lines[0],
          "not one line naming the argument", args, result)

for failure in failures:
    print("FAILED: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
