"""tessaly's options: --help, --version and anything else, each answered
before the program looks for a display (there is none here, and Qt would
abort on the xcb platform without one)."""

import os
import subprocess

import pytest

HELP_MENTIONS = ["@DEFAULT_MONITOR@", "PULSE_SOURCE", ".monitor", "tessaly.ini", "tessaly-launch --playing",
                 "--version"]


@pytest.fixture
def run(tessaly_program):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"

    def run(*args):
        result = subprocess.run([tessaly_program, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=20)
        return result.returncode, result.stdout, result.stderr
    return run


@pytest.mark.parametrize("args", [["--help"], ["-h"], ["--version", "--help"]])
def test_help(run, args):
    status, out, err = run(*args)
    assert (status, err) == (0, ""), "help failed: %r" % ((status, out, err),)
    missing = [m for m in HELP_MENTIONS if m not in out]
    assert not missing, "the help does not mention %s" % missing


def test_version(run, option):
    assert run("--version") == (0, "tessaly %s\n" % option("--version-expected"), "")


@pytest.mark.parametrize("args", [["--bogus"], ["-x"], ["stray"], ["--help", "--bogus"], ["--version", ""]])
def test_bad_argument(run, args):
    status, out, err = run(*args)
    assert status == 2
    assert out == ""
    lines = err.splitlines()
    assert len(lines) == 1 and lines[0].startswith("tessaly: ") and "'%s'" % args[-1] in lines[0], \
        "not one line naming the argument: %r" % err
