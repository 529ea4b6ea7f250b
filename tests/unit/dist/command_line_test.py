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

# Unknown arguments are echoed so that a terminal shows them as they are:
# control bytes and invalid UTF-8 as \xNN, valid UTF-8 kept, long ones cut.
for arg, shown in (("a\x1b[2Jb\x07", r"a\x1b[2Jb\x07"), ("new\nline\r", r"new\x0aline\x0d"),
                   ("it's \\", r"it\'s \\"), ("\u9891\u8c31", "\u9891\u8c31"),
                   ("x" * 120000, "x" * 80 + "...")):
    result = subprocess.run([program, os.fsencode(arg)], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=20)
    err = result.stderr.decode("utf-8", "replace")
    expected = "tessaly: unknown argument '%s'; tessaly --help lists the options\n" % shown
    if (result.returncode, err) != (2, expected):
        failures.append("%r: status %d, stderr %r" % (arg[:40], result.returncode, err[:300]))
invalid = subprocess.run([program, b"\xff\xc3("], env=env, capture_output=True, timeout=20)
if invalid.stderr != b"tessaly: unknown argument '\\xff\\xc3('; tessaly --help lists the options\n":
    failures.append("invalid UTF-8: %r" % invalid.stderr)

# No display: one line and status 1, for each way Qt could be asked to reach
# one, instead of Qt's abort.
for platform in ("xcb", "wayland", "xcb;wayland", ""):
    bare = {k: v for k, v in env.items() if k not in ("QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
    if platform:
        bare["QT_QPA_PLATFORM"] = platform
    result = subprocess.run([program], env=bare, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=20)
    lines = result.stderr.splitlines()
    if result.returncode != 1 or len(lines) != 1 or not lines[0].startswith("tessaly: no display"):
        failures.append("no display, QT_QPA_PLATFORM=%r: status %d, stderr %r"
                        % (platform, result.returncode, result.stderr))

for failure in failures:
    print("FAILED: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
