"""What the headless GNOME and Plasma rigs share: an unprivileged user made
for the run (GNOME Shell refuses root, and a fresh uid lets us find every
process the desktop left behind, daemons that forked away included), its
home and runtime directory, a session bus and a stand-in system bus, an Xvfb
with its own cookie, the X tools run against the desktop's X display, and the
StatusNotifier and dbusmenu calls a tray test needs.

Everything started is stopped again by pid: the process trees we started
(psutil), then whatever still runs under the rig's uid."""

import io
import itertools
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import dbus
import psutil
from PIL import Image

from desktop_session import xwininfo_place

SCREEN = (1280, 800)
SNI_WATCHER = "org.kde.StatusNotifierWatcher"
_rig_numbers = itertools.count()

# Our buses let root (the test) in as well as the rig's user: the test talks
# to the desktop and to the program the user runs without changing uid.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class DesktopFailure(Exception):
    pass


class DesktopMissing(DesktopFailure):
    """The desktop's programs are not installed here; .desktop names it and
    .missing lists what was not found."""

    def __init__(self, desktop, missing):
        super().__init__("%s not installed (missing: %s; TESSALY_DESKTOPS=1 scripts/install-deps installs it)"
                         % (desktop, " ".join(missing)))
        self.desktop = desktop
        self.missing = missing


def check(condition, message):
    if not condition:
        raise DesktopFailure(message)


def wait_for(what, test, timeout=20.0, interval=0.05, alive=None):
    """Polls test until it returns something true and returns that; fails
    naming what, at once when alive (a Popen) has ended meanwhile."""
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if alive is not None and alive.poll() is not None:
            raise DesktopFailure("waiting for %s: %s ended with status %s" % (what, alive.args[-1], alive.returncode))
        if time.monotonic() > deadline:
            raise DesktopFailure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stop_tree(pid, timeout=5.0):
    """Ends pid and everything it started that still runs below it: TERM to
    all, then KILL to those left after timeout."""
    try:
        top = psutil.Process(pid)
        procs = [top] + top.children(recursive=True)
    except psutil.NoSuchProcess:
        return
    end_processes(procs, timeout)


def end_processes(procs, timeout=5.0):
    for p in procs:
        try:
            p.terminate()
        except psutil.NoSuchProcess:
            pass
    _, alive = psutil.wait_procs(procs, timeout=timeout)
    for p in alive:
        try:
            p.kill()
        except psutil.NoSuchProcess:
            pass
    psutil.wait_procs(alive, timeout=timeout)


def write_wildcard_cookie(path):
    """An Xauthority file with one MIT cookie for any display on any host:
    the display number is only known once Xvfb has chosen it."""
    name = b"MIT-MAGIC-COOKIE-1"
    cookie = os.urandom(16)
    with open(path, "wb") as f:
        f.write(struct.pack(">H", 0xFFFF) + struct.pack(">H", 0) + struct.pack(">H", 0)
                + struct.pack(">H", len(name)) + name + struct.pack(">H", len(cookie)) + cookie)


def _user_command(args):
    """useradd or userdel, waiting while another test's holds the password
    files' lock: the desktop tests run beside each other."""
    deadline = time.monotonic() + 30
    while True:
        done = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode == 0:
            return
        if "lock" not in done.stderr or time.monotonic() > deadline:
            raise RuntimeError("%s failed: %s" % (" ".join(args), done.stderr.strip()))
        time.sleep(0.2)


class HeadlessDesktop:
    """Base of the rigs. A subclass names its desktop and tools and defines
    _start_desktop(), which fills self.display, self.xauthority and the
    client environment self.env; start() returns once the desktop, its
    window manager and (where it has one) its StatusNotifier host answer.
    Usable as a context manager; stop() may be called more than once."""

    NAME = "desktop"
    TOOLS = []
    COMMON_TOOLS = ["setpriv", "useradd", "userdel", "dbus-daemon", "xprop", "xwininfo", "xdotool"]

    def __init__(self, screen=SCREEN, keep_on_failure=True):
        self.screen = tuple(screen)
        self.keep_on_failure = keep_on_failure
        self.user = None
        self.dir = None
        self.display = None
        self.xauthority = None
        self.env = {}
        self.start_seconds = None
        self._started = []  # Popen, in start order
        self._bus = None
        self._user_made = False
        self.timings = []  # (what was waited for, seconds since start began)
        self._began = None

    # ---- start and stop ----

    def __enter__(self):
        return self.start()

    def __exit__(self, kind, value, traceback):
        self.stop(failed=kind is not None)
        return False

    def missing_tools(self):
        return [t for t in self.COMMON_TOOLS + self.TOOLS if shutil.which(t) is None]

    def start(self):
        missing = self.missing_tools()
        if missing:
            raise DesktopMissing(self.NAME, missing)
        began = self._began = time.monotonic()
        try:
            self._make_user()
            self._start_buses()
            self._start_desktop()
        except BaseException:
            self.stop(failed=True)
            raise
        self.start_seconds = time.monotonic() - began
        return self

    def stop(self, failed=False):
        self._bus = None
        for process in reversed(self._started):
            stop_tree(process.pid)
            process.wait()
        self._started = []
        if self._user_made:
            # Daemons that forked away from our trees (kdeinit5, kded5,
            # Xwayland's helpers) still carry the rig's uid. Only those
            # started since the user was made: a uid can be a recycled one
            # whose old owner's processes are not ours.
            uid = self._uid
            left = [p for p in psutil.process_iter(["uids", "create_time"])
                    if p.info["uids"] and p.info["uids"].real == uid and p.info["create_time"] >= self._user_since]
            end_processes(left)
            try:
                _user_command(["userdel", self.user])
            except RuntimeError as error:
                sys.stderr.write("%s: %s\n" % (self.NAME, error))
            self._user_made = False
        if self.dir is not None:
            if failed and self.keep_on_failure:
                sys.stderr.write("%s: kept %s to look at\n" % (self.NAME, self.dir))
            else:
                shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None

    def _make_user(self):
        # X servers started by an unprivileged user need the socket directory
        # to exist as the system makes it; mutter refuses one it made itself.
        os.makedirs("/tmp/.X11-unix", exist_ok=True)
        if os.stat("/tmp/.X11-unix").st_mode & 0o1777 != 0o1777:
            os.chmod("/tmp/.X11-unix", 0o1777)
        self.dir = tempfile.mkdtemp(prefix="tdsk-", dir="/tmp")
        os.chmod(self.dir, 0o755)
        self.user = "tessaly-d%d-%d" % (os.getpid(), next(_rig_numbers))
        _user_command(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", self.user])
        self._user_made = True
        self._user_since = time.time() - 1
        self._uid = int(subprocess.run(["id", "-u", self.user], check=True, stdout=subprocess.PIPE,
                                       text=True).stdout)
        self.home = self.private_dir("home")
        self.runtime = self.private_dir("run")
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "USER": self.user,
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
        }

    def private_dir(self, name):
        """A directory of the rig's, owned by its user."""
        path = os.path.join(self.dir, name)
        os.makedirs(path, mode=0o700)
        shutil.chown(path, self.user, self.user)
        return path

    def user_file(self, path, text, mode=0o644):
        """Writes text to path (below the rig's directory), owned by the user,
        making the directories on the way as the user's."""
        parent = os.path.dirname(path)
        missing = []
        while not os.path.isdir(parent):
            missing.append(parent)
            parent = os.path.dirname(parent)
        for d in reversed(missing):
            os.mkdir(d, 0o755)
            shutil.chown(d, self.user, self.user)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(path, mode)
        shutil.chown(path, self.user, self.user)

    def _start_buses(self):
        for name, var in (("bus", "DBUS_SESSION_BUS_ADDRESS"), ("system_bus", "DBUS_SYSTEM_BUS_ADDRESS")):
            socket = os.path.join(self.runtime, name)
            config = os.path.join(self.dir, name + ".conf")
            with open(config, "w") as f:
                f.write(BUS_CONFIG % socket)
            process = self.spawn(["dbus-daemon", "--nofork", "--config-file=" + config], log=name + ".log")
            self.ready("the %s" % name.replace("_", " "), lambda: os.path.exists(socket), 10, alive=process)
            self.env[var] = "unix:path=" + socket

    def _start_desktop(self):
        raise NotImplementedError

    def ready(self, what, test, timeout=20.0, interval=0.05, alive=None):
        """wait_for, noting when what was there (self.timings)."""
        result = wait_for(what, test, timeout, interval, alive)
        self.timings.append((what, round(time.monotonic() - self._began, 2)))
        return result

    # ---- running things as the user ----

    def _as_user(self, command, env):
        return (["setpriv", "--reuid=%d" % self._uid, "--regid=%d" % self._uid, "--clear-groups", "env", "-i"]
                + ["%s=%s" % kv for kv in env.items()] + list(command))

    def spawn(self, command, env=None, cwd=None, log=None):
        """Starts command as the rig's user with the client environment (and
        env on top); it is stopped with the rig unless stopped before by
        stop_process(). Its output goes to log (a name in the rig's directory)."""
        full_env = dict(self.env, **(env or {}))
        log_path = os.path.join(self.dir, log or (os.path.basename(command[0]) + ".log"))
        with open(log_path, "ab") as out:
            process = subprocess.Popen(self._as_user(command, full_env), cwd=cwd or self.dir,
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                       start_new_session=True)
        process.log = log_path
        self._started.append(process)
        return process

    def stop_process(self, process, timeout=5.0):
        """Stops one spawned process and what it started; its exit status."""
        stop_tree(process.pid, timeout)
        status = process.wait()
        if process in self._started:
            self._started.remove(process)
        return status

    def run(self, command, env=None, timeout=30, check_status=True):
        """A short command as the user; its CompletedProcess (text)."""
        result = subprocess.run(self._as_user(command, dict(self.env, **(env or {}))), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=timeout)
        if check_status and result.returncode != 0:
            raise DesktopFailure("%s failed (%d): %s" % (" ".join(command), result.returncode, result.stderr.strip()))
        return result

    def log_text(self, name):
        with open(os.path.join(self.dir, name), errors="replace") as f:
            return f.read()

    # ---- X ----

    def start_xvfb(self):
        """An Xvfb of the user's with a cookie of its own; sets display and
        xauthority. The display number is ours to choose, high above those
        that other X servers on the machine take (some run without lock
        files, so Xvfb's own search from :0 can land on a taken number)."""
        self.xauthority = os.path.join(self.dir, "Xauthority")
        write_wildcard_cookie(self.xauthority)
        shutil.chown(self.xauthority, self.user, self.user)
        os.chmod(self.xauthority, 0o600)
        first = 100 + (os.getpid() * 7 + next(_rig_numbers)) % 800
        for number in range(first, first + 20):
            if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
                continue
            read_fd, write_fd = os.pipe()
            # -noreset: a server that resets when its last client goes (an X
            # tool's before the window manager has come) turns away whoever
            # connects meanwhile.
            with open(os.path.join(self.dir, "xvfb.log"), "ab") as out:
                process = subprocess.Popen(
                    self._as_user(["Xvfb", ":%d" % number, "-displayfd", str(write_fd), "-auth", self.xauthority,
                                   "-nolisten", "tcp", "-screen", "0", "%dx%dx24" % self.screen,
                                   "+extension", "RANDR", "-noreset"], self.env),
                    cwd=self.dir, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                    pass_fds=(write_fd,), start_new_session=True)
            os.close(write_fd)
            # Xvfb writes the number once it accepts clients, or ends.
            with os.fdopen(read_fd) as f:
                answer = f.readline().strip()
            if answer == str(number):
                self._started.append(process)
                self.set_display(":%d" % number, self.xauthority)
                return
            process.wait()
        raise DesktopFailure("Xvfb found no free display from :%d (see %s/xvfb.log)" % (first, self.dir))

    def set_display(self, display, xauthority):
        self.display = display
        self.xauthority = xauthority
        self.env["DISPLAY"] = display
        if xauthority:
            self.env["XAUTHORITY"] = xauthority

    def x_env(self):
        env = dict(os.environ, DISPLAY=self.display)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def x(self, *command, check_status=True, timeout=30):
        """An X tool (xprop, xwininfo, xdotool, import) run by the test on the
        desktop's X display; its output."""
        command = [str(c) for c in command]
        result = subprocess.run(command, env=self.x_env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=timeout)
        if check_status and result.returncode != 0:
            raise DesktopFailure("%s failed: %s" % (" ".join(command), result.stderr.strip()))
        return result.stdout

    def x_answers(self):
        return subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], env=self.x_env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def window_manager(self):
        """The EWMH window manager's name, or None while there is none."""
        out = self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_status=False)
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        if not m:
            return None
        name = self.x("xprop", "-id", m.group(1), "_NET_WM_NAME", check_status=False)
        m = re.search(r'= "(.*)"', name)
        return m.group(1) if m else None

    def work_area(self):
        """The window manager's work area (x, y, width, height) on the X
        display, or None while it has set none."""
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.x("xprop", "-root", "_NET_WORKAREA", check_status=False))
        return tuple(int(v) for v in m.groups()) if m else None

    def find_windows(self, name=None, pid=None, only_visible=True):
        """Ids of the X windows whose title matches the regular expression
        name (and/or whose _NET_WM_PID is pid)."""
        args = ["xdotool", "search"]
        if only_visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", pid]
        if name is not None:
            args += ["--name", name]
        elif pid is None:
            args += ["--name", "."]
        return [int(w) for w in self.x(*args, check_status=False).split()]

    def wait_window(self, name=None, pid=None, timeout=20, alive=None):
        return wait_for("a window named %r" % name if name else "a window of pid %s" % pid,
                        lambda: self.find_windows(name, pid), timeout, alive=alive)[0]

    def wm_state(self, wid):
        """The _NET_WM_STATE atoms of a window, without the prefix."""
        return re.findall(r"_NET_WM_STATE_(\w+)", self.x("xprop", "-id", wid, "_NET_WM_STATE", check_status=False))

    def geometry(self, wid):
        """(x, y, width, height, viewable) of a window on the root, or None."""
        return xwininfo_place(self.x("xwininfo", "-id", wid, check_status=False))

    # ---- pictures and keys: X11 ways, which the Wayland rigs override ----

    def screenshot(self):
        """The whole screen as a PIL image (RGB)."""
        out = subprocess.run(["import", "-window", "root", "png:-"], env=self.x_env(), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=30)
        check(out.returncode == 0, "import failed: %s" % out.stderr.decode(errors="replace").strip())
        image = Image.open(io.BytesIO(out.stdout))
        return image.convert("RGB")

    def keys(self, *names):
        """Presses and releases each X keysym name (Escape, Return, ctrl+q)
        in turn, to whichever window has the focus."""
        self.x("xdotool", "key", "--delay", "30", *names)

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", x, y, "click", button)

    # ---- D-Bus ----

    def bus(self):
        """The session bus of the desktop, as a python-dbus connection."""
        if self._bus is None:
            self._bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        return self._bus

    def has_name(self, name):
        try:
            return bool(self.bus().name_has_owner(name))
        except dbus.DBusException:
            return False

    def sni_host_registered(self):
        try:
            watcher = self.bus().get_object(SNI_WATCHER, "/StatusNotifierWatcher")
            return bool(watcher.Get(SNI_WATCHER, "IsStatusNotifierHostRegistered",
                                    dbus_interface="org.freedesktop.DBus.Properties"))
        except dbus.DBusException:
            return False

    def sni_items(self):
        """The registered StatusNotifier items, as the watcher names them
        ("bus-name/path" or ":1.23@/path")."""
        watcher = self.bus().get_object(SNI_WATCHER, "/StatusNotifierWatcher")
        return [str(i) for i in watcher.Get(SNI_WATCHER, "RegisteredStatusNotifierItems",
                                           dbus_interface="org.freedesktop.DBus.Properties")]

    @staticmethod
    def _split_item(item):
        m = re.match(r"^([^/@]+)@?(/.*)?$", item)
        return m.group(1), m.group(2) or "/StatusNotifierItem"

    def sni_property(self, item, name):
        service, path = self._split_item(item)
        obj = self.bus().get_object(service, path)
        return obj.Get("org.kde.StatusNotifierItem", name, dbus_interface="org.freedesktop.DBus.Properties")

    def menu_layout(self, item):
        """The item's exported menu (dbusmenu GetLayout of the whole tree) as
        nested dicts: {"id", "props", "children"}."""
        service, _ = self._split_item(item)
        menu_path = self.sni_property(item, "Menu")
        menu = self.bus().get_object(service, menu_path)
        _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface="com.canonical.dbusmenu")

        def plain(node):
            node_id, props, children = node
            return {"id": int(node_id), "props": {str(k): _plain(v) for k, v in props.items()},
                    "children": [plain(c) for c in children]}
        return plain(layout)


def _plain(value):
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (dbus.Int32, dbus.UInt32, dbus.Int64, dbus.Byte, dbus.Int16, dbus.UInt16)):
        return int(value)
    if isinstance(value, dbus.String):
        return str(value)
    if isinstance(value, dbus.Array):
        return [_plain(v) for v in value]
    return value
