"""tessaly's options: --help, --version and anything else, each answered
before the program looks for a display (there is none here, and Qt would
abort on the xcb platform without one)."""

import os
import subprocess

import pytest

HELP_MENTIONS = ["@DEFAULT_MONITOR@", "PULSE_SOURCE", ".monitor", "tessaly.ini", "tessaly-launch --playing",
                 "--version"]


@pytest.fixture
def run_env():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    return env


@pytest.fixture
def run(tessaly_program, run_env):
    def run(*args):
        result = subprocess.run([tessaly_program, *args], env=run_env, stdin=subprocess.DEVNULL, capture_output=True,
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


# Unknown arguments are echoed so that a terminal shows them as they are:
# control bytes and invalid UTF-8 as \xNN, valid UTF-8 kept, long ones cut.
@pytest.mark.parametrize("arg, shown", [
    (b"a\x1b[2Jb\x07", r"a\x1b[2Jb\x07"), (b"new\nline\r", r"new\x0aline\x0d"),
    (b"it's \\", r"it\'s \\"), ("\u9891\u8c31".encode(), "\u9891\u8c31"),
    (b"x" * 120000, "x" * 80 + "..."), (b"\xff\xc3(", r"\xff\xc3("),
], ids=["control bytes", "line ends", "quote and backslash", "UTF-8", "long", "invalid UTF-8"])
def test_unknown_argument_echoed_safely(tessaly_program, run_env, arg, shown):
    result = subprocess.run([tessaly_program, arg], env=run_env, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=20)
    expected = "tessaly: unknown argument '%s'; tessaly --help lists the options\n" % shown
    assert (result.returncode, result.stderr) == (2, expected.encode()), \
        "status %d, stderr %r" % (result.returncode, result.stderr[:300])


# No display: one line and status 1, for each way Qt could be asked to reach
# one, instead of Qt's abort.
@pytest.mark.parametrize("platform", ["xcb", "wayland", "xcb;wayland", ""])
def test_no_display(tessaly_program, run_env, platform):
    bare = {k: v for k, v in run_env.items() if k not in ("QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
    if platform:
        bare["QT_QPA_PLATFORM"] = platform
    result = subprocess.run([tessaly_program], env=bare, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=20)
    lines = result.stderr.splitlines()
    assert result.returncode == 1 and len(lines) == 1 and lines[0].startswith("tessaly: no display"), \
        "status %d, stderr %r" % (result.returncode, result.stderr)
