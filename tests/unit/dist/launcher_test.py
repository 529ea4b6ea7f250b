"""tessaly-launch: the settings folder it makes and enters, the arguments it
hands on unchanged, --playing in a folder of its own, the autostart entry
it writes and removes, its own help, and its failures. A stand-in program
beside a copy of the launcher records what it was given."""

import os
import shlex
import shutil
import stat
import subprocess
import tempfile

import pytest

# Writes its working directory, PULSE_SOURCE (or "-") and its arguments, one
# a line, to $RECORD, and ends with $STATUS.
STAND_IN = """#!/bin/sh
{ pwd; printf '%s\\n' "${PULSE_SOURCE--}"; for a in "$@"; do printf '%s\\n' "$a"; done; } > "$RECORD"
exit "${STATUS:-0}"
"""


def launch(launcher, tmp, args, config="cfg", home="home", status=0, with_program=True):
    """Runs a fresh copy of the launcher; its status, stderr and the record
    of the stand-in (None when it did not run)."""
    bin_dir = tempfile.mkdtemp(dir=tmp)
    shutil.copy(launcher, os.path.join(bin_dir, "tessaly-launch"))
    if with_program:
        with open(os.path.join(bin_dir, "tessaly"), "w") as f:
            f.write(STAND_IN)
        os.chmod(os.path.join(bin_dir, "tessaly"), 0o755)
    record = os.path.join(tmp, "record")
    if os.path.exists(record):
        os.remove(record)
    env = {k: v for k, v in os.environ.items() if k not in ("PULSE_SOURCE", "XDG_CONFIG_HOME", "HOME")}
    env.update(RECORD=record, STATUS=str(status))
    if config is not None:
        # "" and "relative" as they are, other names as folders of tmp.
        env["XDG_CONFIG_HOME"] = config if config in ("", "relative") else os.path.join(tmp, config)
    if home is not None:
        env["HOME"] = os.path.join(tmp, home)
    # Started from elsewhere, by a relative name through PATH, as a desktop does.
    env["PATH"] = bin_dir + os.pathsep + env.get("PATH", "")
    result = subprocess.run(["tessaly-launch", *args], cwd=tmp, env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=20)
    lines = None
    if os.path.exists(record):
        with open(record) as f:
            lines = f.read().split("\n")[:-1]
    return result.returncode, result.stderr, lines


def mode_of(path):
    return stat.S_IMODE(os.stat(path).st_mode)


@pytest.fixture
def launcher(option):
    return os.path.abspath(option("--launcher"))


@pytest.fixture
def tmp(tmp_path):
    return str(tmp_path)


def test_arguments_reach_the_program_as_they_are(launcher, tmp):
    # Arguments that a shell would take apart or expand.
    awkward = ["two words", "--help", "$(touch %s/ran)" % tmp, "*", "", "--playing"]
    status, err, lines = launch(launcher, tmp, awkward)
    folder = os.path.join(tmp, "cfg", "tessaly")
    assert status == 0 and err == "", "plain start: status %d, stderr %r" % (status, err)
    assert lines == [folder, "-"] + awkward, "plain start: the program got %r" % lines
    assert os.path.isdir(folder) and mode_of(folder) == 0o700, "the settings folder is not a new folder of mode 700"
    assert not os.path.exists(os.path.join(tmp, "ran")), "an argument was run as a command"



# Start at login: an entry that desktop-file-validate accepts and whose Exec,
# taken apart as a desktop does, starts this launcher at login.
@pytest.mark.parametrize("extra, tail", [([], ["--at-login"]), (["--playing"], ["--at-login", "--playing"])],
                         ids=["microphone", "playing"])
def test_autostart_entry(launcher, tmp, extra, tail):
    entry = os.path.join(tmp, "cfg", "autostart", "io.github.tessaly.Tessaly.desktop")
    status, err, lines = launch(launcher, tmp, ["--autostart", *extra])
    assert status == 0 and lines is None and os.path.isfile(entry), \
        "status %d, stderr %r, the program got %r" % (status, err, lines)
    validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    assert validated.returncode == 0 and validated.stdout == "", validated.stdout + validated.stderr
    with open(entry) as f:
        exec_line = [line for line in f.read().splitlines() if line.startswith("Exec=")]
    words = shlex.split(exec_line[0][len("Exec="):]) if len(exec_line) == 1 else []
    assert len(words) == len(tail) + 1 and os.path.basename(words[0]) == "tessaly-launch" \
        and os.path.isabs(words[0]) and words[1:] == tail, exec_line
    status, err, lines = launch(launcher, tmp, ["--no-autostart"])
    assert status == 0 and lines is None and not os.path.exists(entry), \
        "--no-autostart: status %d, stderr %r, the entry is there: %s" % (status, err, os.path.exists(entry))
    status, err, lines = launch(launcher, tmp, ["--no-autostart"])
    assert status == 0, "--no-autostart without an entry: status %d, stderr %r" % (status, err)


def test_at_login_starts_the_meter_and_autostart_takes_no_program_options(launcher, tmp):
    folder = os.path.join(tmp, "cfg", "tessaly")
    status, err, lines = launch(launcher, tmp, ["--at-login"])
    assert status == 0 and lines == [folder, "-"], "--at-login: status %d, the program got %r" % (status, lines)
    status, err, lines = launch(launcher, tmp, ["--autostart", "--version"])
    assert status == 1 and err.startswith("tessaly-launch: ") and lines is None, \
        "--autostart --version: status %d, stderr %r" % (status, err)

# Its own help starts nothing and makes no folder, with or without a program
# beside it (the source's launcher has none).
@pytest.mark.parametrize("flag", ["--help", "-h"])
def test_own_help_starts_nothing(launcher, tmp, flag):
    result = subprocess.run(["sh", launcher, flag], capture_output=True, text=True, timeout=10,
                            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "help-cfg")))
    assert result.returncode == 0 and result.stderr == "" and result.stdout.startswith("Usage: tessaly-launch"), \
        "%s: status %d, stderr %r, stdout %r" % (flag, result.returncode, result.stderr, result.stdout[:80])
    status, err, lines = launch(launcher, tmp, [flag], config="help-cfg")
    assert status == 0 and lines is None, "%s with a program: status %d, the program got %r" % (flag, status, lines)
    assert not os.path.exists(os.path.join(tmp, "help-cfg")), "%s made a settings folder" % flag


def test_playing_has_a_folder_of_its_own(launcher, tmp):
    status, err, lines = launch(launcher, tmp, ["--playing", "--version"])
    folder = os.path.join(tmp, "cfg", "tessaly", "playing")
    assert status == 0 and lines == [folder, "@DEFAULT_MONITOR@", "--version"], \
        "--playing: status %d, the program got %r" % (status, lines)
    assert mode_of(folder) == 0o700, "the playing folder has mode %o" % mode_of(folder)


def test_existing_folder_keeps_its_mode_and_the_status_is_the_programs(launcher, tmp):
    folder = os.path.join(tmp, "cfg", "tessaly")
    launch(launcher, tmp, [])
    os.chmod(folder, 0o755)
    status, err, lines = launch(launcher, tmp, [], status=7)
    assert status == 7 and lines == [folder, "-"], "status 7: status %d, the program got %r" % (status, lines)
    assert mode_of(folder) == 0o755, "the mode of an existing folder changed to %o" % mode_of(folder)


# Without XDG_CONFIG_HOME, or with an empty or relative one: ~/.config.
@pytest.mark.parametrize("config", [None, "", "relative"])
def test_home_config_folder(launcher, tmp, config):
    status, err, lines = launch(launcher, tmp, [], config=config)
    home_folder = os.path.join(tmp, "home", ".config", "tessaly")
    assert status == 0 and lines == [home_folder, "-"], \
        "XDG_CONFIG_HOME %r: status %d, the program got %r" % (config, status, lines)
    assert mode_of(home_folder) == 0o700, "XDG_CONFIG_HOME %r: mode %o" % (config, mode_of(home_folder))


# One line on stderr, status 1, the program not started.
@pytest.mark.parametrize("options", [dict(config="a-file"), dict(config=None, home=None), dict(with_program=False)],
                         ids=["the config folder is a file", "no HOME and no XDG_CONFIG_HOME",
                              "no program beside the launcher"])
def test_failures(launcher, tmp, options):
    with open(os.path.join(tmp, "a-file"), "w"):
        pass
    status, err, lines = launch(launcher, tmp, [], **options)
    assert status == 1 and lines is None and len(err.splitlines()) == 1 and err.startswith("tessaly-launch: "), \
        "status %d, stderr %r, the program got %r" % (status, err, lines)
