"""tessaly-launch: the settings folder it makes and enters, the arguments it
hands on unchanged, --playing in a folder of its own, the autostart entry
it writes and removes, and its failures. A stand-in program beside a
copy of the launcher records what it was given.

    launcher_test.py LAUNCHER"""

import os
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile

launcher = sys.argv[1]

# Writes its working directory, PULSE_SOURCE (or "-") and its arguments, one
# a line, to $RECORD, and ends with $STATUS.
STAND_IN = """#!/bin/sh
{ pwd; printf '%s\\n' "${PULSE_SOURCE--}"; for a in "$@"; do printf '%s\\n' "$a"; done; } > "$RECORD"
exit "${STATUS:-0}"
"""

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def launch(tmp, args, config="cfg", home="home", status=0, with_program=True):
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


with tempfile.TemporaryDirectory() as tmp:
    # Arguments that a shell would take apart or expand reach the program as they are.
    awkward = ["--help", "two words", "$(touch %s/ran)" % tmp, "*", "", "--playing"]
    status, err, lines = launch(tmp, awkward)
    folder = os.path.join(tmp, "cfg", "tessaly")
    check(status == 0 and err == "", "plain start: status %d, stderr %r" % (status, err))
    check(lines == [folder, "-"] + awkward, "plain start: the program got %r" % lines)
    check(os.path.isdir(folder) and mode_of(folder) == 0o700, "the settings folder is not a new folder of mode 700")
    check(not os.path.exists(os.path.join(tmp, "ran")), "an argument was run as a command")

    status, err, lines = launch(tmp, ["--playing", "--version"])
    playing_folder = os.path.join(folder, "playing")
    check(status == 0 and lines == [playing_folder, "@DEFAULT_MONITOR@", "--version"],
          "--playing: status %d, the program got %r" % (status, lines))
    check(mode_of(playing_folder) == 0o700, "the playing folder has mode %o" % mode_of(playing_folder))

    # Start at login: an entry that desktop-file-validate accepts and whose
    # Exec, taken apart as a desktop does, starts this launcher at login.
    entry = os.path.join(tmp, "cfg", "autostart", "io.github.tessaly.Tessaly.desktop")
    for extra, tail in (([], ["--at-login"]), (["--playing"], ["--at-login", "--playing"])):
        status, err, lines = launch(tmp, ["--autostart", *extra])
        check(status == 0 and lines is None and os.path.isfile(entry),
              "--autostart %r: status %d, stderr %r, the program got %r" % (extra, status, err, lines))
        if not os.path.isfile(entry):
            continue
        validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        check(validated.returncode == 0 and validated.stdout == "",
              "--autostart %r: desktop-file-validate: %s" % (extra, validated.stdout + validated.stderr))
        with open(entry) as f:
            exec_line = [line for line in f.read().splitlines() if line.startswith("Exec=")]
        words = shlex.split(exec_line[0][len("Exec="):]) if len(exec_line) == 1 else []
        check(len(words) == len(tail) + 1 and os.path.basename(words[0]) == "tessaly-launch"
              and os.path.isabs(words[0]) and words[1:] == tail, "--autostart %r: %r" % (extra, exec_line))
    status, err, lines = launch(tmp, ["--at-login"])
    check(status == 0 and lines == [folder, "-"], "--at-login: status %d, the program got %r" % (status, lines))
    status, err, lines = launch(tmp, ["--autostart", "--version"])
    check(status == 1 and err.startswith("tessaly-launch: ") and lines is None,
          "--autostart --version: status %d, stderr %r" % (status, err))
    status, err, lines = launch(tmp, ["--no-autostart"])
    check(status == 0 and lines is None and not os.path.exists(entry),
          "--no-autostart: status %d, stderr %r, the entry is there: %s" % (status, err, os.path.exists(entry)))
    status, err, lines = launch(tmp, ["--no-autostart"])
    check(status == 0, "--no-autostart without an entry: status %d, stderr %r" % (status, err))

    # An existing folder keeps its mode; the program's status is the launcher's.
    os.chmod(folder, 0o755)
    status, err, lines = launch(tmp, [], status=7)
    check(status == 7 and lines == [folder, "-"], "status 7: status %d, the program got %r" % (status, lines))
    check(mode_of(folder) == 0o755, "the mode of an existing folder changed to %o" % mode_of(folder))

    # Without XDG_CONFIG_HOME, or with an empty or relative one: ~/.config.
    for config in (None, "", "relative"):
        status, err, lines = launch(tmp, [], config=config)
        home_folder = os.path.join(tmp, "home", ".config", "tessaly")
        check(status == 0 and lines == [home_folder, "-"],
              "XDG_CONFIG_HOME %r: status %d, the program got %r" % (config, status, lines))
        check(mode_of(home_folder) == 0o700, "XDG_CONFIG_HOME %r: mode %o" % (config, mode_of(home_folder)))

    # Failures: one line on stderr, status 1, the program not started.
    with open(os.path.join(tmp, "a-file"), "w"):
        pass
    for what, options in (("the config folder is a file", dict(config="a-file")),
                          ("no HOME and no XDG_CONFIG_HOME", dict(config=None, home=None)),
                          ("no program beside the launcher", dict(with_program=False))):
        status, err, lines = launch(tmp, [], **options)
        check(status == 1 and lines is None and len(err.splitlines()) == 1 and err.startswith("tessaly-launch: "),
              "%s: status %d, stderr %r, the program got %r" % (what, status, err, lines))

for failure in failures:
    print("FAILED: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
