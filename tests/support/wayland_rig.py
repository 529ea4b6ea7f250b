"""A headless sway for display tests, run by an unprivileged user that the rig
makes and removes again (sway refuses to run as root): its compositor, with or
without Xwayland, a session bus and a private sound server of the user's, and
programs started as the user. The user reaches nothing of the checkout or
the build tree (they may lie in a private folder): the program and the
scripts it runs are copied to a folder of the rig's that the user can read.
Everything started is stopped by pid."""

import glob
import os
import re
import shutil
import subprocess
import tempfile

import pytest

from desktop_session import Screenshot, wait_for
from processes import stop_process

TOOLS = ["sway", "swaymsg", "swaybar", "Xwayland", "setpriv", "useradd", "userdel", "xdotool", "dbus-daemon",
         "pulseaudio", "grim"]

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default">
    <allow user="root"/>
  </policy>
</busconfig>
"""


def stop(process):
    """Stops a process and then what it started (sway's Xwayland)."""
    stop_process(process, with_children=True)


class WaylandRig:
    def __init__(self, program, root):
        self.program = program
        self.root = root
        self.sound_dir = None
        self.user = "tessaly-wl%d" % os.getpid()
        self.user_made = False
        self.dir = None
        self.processes = []

    def start(self):
        try:
            return self._start()
        except BaseException:
            self.close(failed=True)
            raise

    def _start(self):
        missing = [t for t in TOOLS if shutil.which(t) is None]
        if missing:
            pytest.fail("missing tools: %s (scripts/install-deps installs them)" % " ".join(missing), pytrace=False)
        self.dir = tempfile.mkdtemp(prefix="twl-", dir="/tmp")
        os.chmod(self.dir, 0o755)
        # Copies the user can read and run: the checkout may be private.
        shared = os.path.join(self.dir, "shared")
        shutil.copytree(os.path.join(self.root, "scripts", "lib"), os.path.join(shared, "scripts", "lib"))
        shutil.copy2(os.path.join(self.root, "scripts", "sound-server"), os.path.join(shared, "scripts"))
        # The program is a front that hands over to the meter beside it.
        shutil.copy2(self.program, os.path.join(shared, "tessaly"))
        shutil.copy2(os.path.join(os.path.dirname(self.program), "tessaly-meter"), shared)
        for folder, _, files in os.walk(shared):
            os.chmod(folder, 0o755)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o755)
        self.sound_server = os.path.join(shared, "scripts", "sound-server")
        self.program = os.path.join(shared, "tessaly")
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", self.user],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.user_made = True
        return self

    def close(self, failed):
        """Stops everything by pid, removes the user; keeps the directory of
        a failed test."""
        for process in reversed(self.processes):
            stop(process)
        if self.sound_dir is not None:
            self.run_as_user([self.sound_server, "stop", self.sound_dir],
                             {"PATH": "/usr/bin:/bin"}, timeout=60)
        if self.user_made:
            subprocess.run(["userdel", self.user], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not failed and self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)

    def report(self):
        """What a failed test shows besides its assertion: (title, text)."""
        logs = sorted(glob.glob(os.path.join(self.dir or "/nonexistent", "*.log")))
        return [(os.path.basename(log), read(log)) for log in logs] + [("kept to look at", self.dir)]

    def run_as_user(self, command, env, timeout=10):
        """A short command as the user; its result."""
        return subprocess.run(["setpriv", "--reuid=" + self.user, "--regid=" + self.user, "--init-groups", "env",
                               "-i"] + ["%s=%s" % kv for kv in env.items()] + command, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=timeout)

    def start_sound(self):
        """The private sound server, run by the user; the client's exports."""
        self.sound_dir = self.private_dir("s")
        result = self.run_as_user([self.sound_server, "start", self.sound_dir], {"PATH": "/usr/bin:/bin"}, timeout=60)
        assert result.returncode == 0, "sound-server start failed: %s" % result.stderr
        exports = dict(line[len("export "):].split("=", 1) for line in result.stdout.splitlines()
                       if line.startswith("export "))
        return {"PULSE_SERVER": exports["PULSE_SERVER"].strip("'")}

    def start_bus(self, runtime):
        """A session bus of the user's; its address."""
        address = "unix:path=" + os.path.join(runtime, "bus")
        # The session bus lets in only its own user; root (the test, with its
        # D-Bus calls) is let in too.
        config = os.path.join(self.dir, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG)
        self.as_user(["dbus-daemon", "--config-file=" + config, "--nofork", "--address=" + address],
                     {"PATH": "/usr/bin:/bin"}, self.dir, os.path.join(self.dir, "dbus.log"))
        wait_for("the user's session bus", lambda: os.path.exists(os.path.join(runtime, "bus")), 10)
        return address

    def as_user(self, command, env, cwd, log):
        with open(log, "w") as out:
            process = subprocess.Popen(["setpriv", "--reuid=" + self.user, "--regid=" + self.user, "--init-groups",
                                        "env", "-i"] + ["%s=%s" % kv for kv in env.items()] + command,
                                       cwd=cwd, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def private_dir(self, name):
        path = os.path.join(self.dir, name)
        os.mkdir(path, 0o700)
        shutil.chown(path, self.user, self.user)
        return path

    def start_sway(self, name, xwayland, bar=False, config_lines=()):
        """A headless sway (with bar: swaybar and its tray on a session bus
        of the user's; config_lines added to its configuration); its
        environment for clients."""
        runtime = self.private_dir(name + "-run")
        config = os.path.join(self.dir, name + ".conf")
        with open(config, "w") as f:
            f.write("xwayland %s\n" % ("enable" if xwayland else "disable"))
            if bar:
                f.write("bar {\n  position top\n}\n")
            f.writelines(line + "\n" for line in config_lines)
        env = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": runtime, "HOME": runtime}
        if bar:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus(runtime)
        sway_env = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        sway = self.as_user(["sway", "-c", config], sway_env, self.dir, os.path.join(self.dir, name + "-sway.log"))
        socket = wait_for("sway's Wayland socket", lambda: glob.glob(os.path.join(runtime, "wayland-[0-9]")), 15)
        env["WAYLAND_DISPLAY"] = os.path.basename(socket[0])
        if xwayland:
            # Ask sway itself which X display its clients get.
            ipc = wait_for("sway's IPC socket", lambda: glob.glob(os.path.join(runtime, "sway-ipc.*.sock")), 10)
            answer = os.path.join(runtime, "display")
            result = self.run_as_user(["swaymsg", "-s", ipc[0], "exec", 'printf %s "$DISPLAY" > ' + answer], env)
            assert result.returncode == 0, "swaymsg failed: %s" % result.stderr
            display = wait_for("Xwayland's display", lambda: os.path.exists(answer) and open(answer).read(), 10)
            assert display.startswith(":"), "sway gives its clients DISPLAY=%r" % display
            env["DISPLAY"] = display
        assert sway.poll() is None, "sway ended at start"
        self.sway_env = env
        return env

    def start_program(self, name, env, settings=None):
        work = self.private_dir(name + "-work")
        if settings is not None:
            path = os.path.join(work, "tessaly.ini")
            with open(path, "w") as f:
                f.write(settings)
            shutil.chown(path, self.user, self.user)
        log = os.path.join(self.dir, name + "-program.log")
        # The user's environment is made from scratch: the sanitizers' settings
        # go along, their suppression files copied where the user can read them.
        sanitizers = {k: self._readable_options(v) for k, v in os.environ.items()
                      if k in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")}
        if "LSAN_OPTIONS" in sanitizers:
            # Without Xwayland, Qt's xcb plugin is tried first and unloaded
            # again, leaving an allocation of Qt's behind whose stack, unwound
            # by frame pointers, ends in the unloaded library: only the full
            # unwinder reaches the Qt frames that the suppressions name.
            sanitizers["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        return self.as_user([self.program], dict(env, **sanitizers), work, log), log, work

    def _readable_options(self, options):
        def copy(match):
            path = match.group(2)
            if not os.path.isfile(path):
                return match.group(0)
            shared = os.path.join(self.dir, "shared", "supp-" + os.path.basename(path))
            shutil.copy(path, shared)
            os.chmod(shared, 0o644)
            return match.group(1) + shared
        return re.sub(r"(suppressions=)([^: ]+)", copy, options)

    def swaymsg(self, *args):
        """What sway answers to swaymsg args, as a string."""
        ipc = glob.glob(os.path.join(self.sway_env["XDG_RUNTIME_DIR"], "sway-ipc.*.sock"))
        result = self.run_as_user(["swaymsg", "-s", ipc[0], *args], self.sway_env)
        assert result.returncode == 0, "swaymsg %s failed: %s" % (" ".join(args), result.stderr)
        return result.stdout

    def screenshot(self):
        """What sway shows, as a desktop_session Screenshot."""
        result = subprocess.run(["setpriv", "--reuid=" + self.user, "--regid=" + self.user, "--init-groups", "env",
                                 "-i"] + ["%s=%s" % kv for kv in self.sway_env.items()] + ["grim", "-t", "ppm", "-"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        assert result.returncode == 0, "grim gave no screenshot: %s" % result.stderr.decode(errors="replace")
        return Screenshot.from_bytes(result.stdout)


def read(path):
    with open(path, errors="replace") as f:
        return f.read()

