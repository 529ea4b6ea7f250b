"""A headless sway for display tests, run by an unprivileged user that the rig
makes and removes again (sway refuses to run as root): its compositor, with or
without Xwayland, a session bus and a private sound server of the user's, and
programs started as the user. Everything started is stopped by pid."""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from desktop_session import Failure, Image, check, wait_for
from processes import stop_process

TOOLS = ["sway", "swaymsg", "swaybar", "Xwayland", "setpriv", "useradd", "userdel", "xdotool", "dbus-daemon",
         "dbus-send", "pulseaudio", "grim"]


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

    def __enter__(self):
        missing = [t for t in TOOLS if shutil.which(t) is None]
        check(not missing, "missing tools: %s (scripts/install-deps installs them)" % " ".join(missing))
        self.dir = tempfile.mkdtemp(prefix="twl-", dir="/tmp")
        os.chmod(self.dir, 0o755)
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", self.user],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.user_made = True
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop(process)
        if self.sound_dir is not None:
            self.run_as_user([os.path.join(self.root, "scripts", "sound-server"), "stop", self.sound_dir],
                             {"PATH": "/usr/bin:/bin"}, timeout=60)
        if self.user_made:
            subprocess.run(["userdel", self.user], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if exc[0] is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            sys.stderr.write("kept %s to look at\n" % self.dir)
        return False

    def run_as_user(self, command, env, timeout=10):
        """A short command as the user; its result."""
        return subprocess.run(["setpriv", "--reuid=" + self.user, "--regid=" + self.user, "--init-groups", "env",
                               "-i"] + ["%s=%s" % kv for kv in env.items()] + command, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=timeout)

    def start_sound(self):
        """The private sound server, run by the user; the client's exports."""
        self.sound_dir = self.private_dir("s")
        result = self.run_as_user([os.path.join(self.root, "scripts", "sound-server"), "start", self.sound_dir],
                                  {"PATH": "/usr/bin:/bin"}, timeout=60)
        check(result.returncode == 0, "sound-server start failed: %s" % result.stderr)
        exports = dict(line[len("export "):].split("=", 1) for line in result.stdout.splitlines()
                       if line.startswith("export "))
        return {"PULSE_SERVER": exports["PULSE_SERVER"].strip("'")}

    def start_bus(self, runtime):
        """A session bus of the user's; its address."""
        address = "unix:path=" + os.path.join(runtime, "bus")
        self.as_user(["dbus-daemon", "--session", "--nofork", "--address=" + address],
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
            check(result.returncode == 0, "swaymsg failed: %s" % result.stderr)
            display = wait_for("Xwayland's display", lambda: os.path.exists(answer) and open(answer).read(), 10)
            check(display.startswith(":"), "sway gives its clients DISPLAY=%r" % display)
            env["DISPLAY"] = display
        check(sway.poll() is None, "sway ended at start")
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
        # (their suppressions among them) go along.
        sanitizers = {k: v for k, v in os.environ.items() if k in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")}
        return self.as_user([self.program], dict(env, **sanitizers), work, log), log, work


    def swaymsg(self, *args):
        """What sway answers to swaymsg args, as a string."""
        ipc = glob.glob(os.path.join(self.sway_env["XDG_RUNTIME_DIR"], "sway-ipc.*.sock"))
        result = self.run_as_user(["swaymsg", "-s", ipc[0], *args], self.sway_env)
        check(result.returncode == 0, "swaymsg %s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def screenshot(self):
        """What sway shows, as a desktop_session Image."""
        result = subprocess.run(["setpriv", "--reuid=" + self.user, "--regid=" + self.user, "--init-groups", "env",
                                 "-i"] + ["%s=%s" % kv for kv in self.sway_env.items()] + ["grim", "-t", "ppm", "-"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        check(result.returncode == 0, "grim gave no screenshot: %s" % result.stderr.decode(errors="replace"))
        return Image.from_ppm(result.stdout)


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def run(test):
    """Runs test(rig) with the program and source root from the command line;
    exits 1 on a failure."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    try:
        with WaylandRig(os.path.abspath(args.program), os.path.abspath(args.root)) as rig:
            test(rig)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
    print("passed")
