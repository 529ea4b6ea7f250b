"""The Debian package: cpack makes it from the build tree, apt-get installs
it, and its files are in place; the installed program, started through its
launcher on a private desktop, shows its window and keeps tessaly.ini in a
settings folder of its own ($XDG_CONFIG_HOME/tessaly); started with
--playing, it records the default output's monitor, not the default input.
The package is removed again whatever happens.

Runs as root, and fails when a tessaly package is installed already: this
test would replace it and then remove it."""

import glob
import os
import re
import shutil
import stat
import struct
import subprocess
import sys

import pytest

from desktop_session import CELL_OFF, BLACK, wait_for

PACKAGE = "tessaly"
APP_ID = "io.github.tessaly.Tessaly"
PREFIX = "/usr"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# apt-get waits this long for another apt or dpkg of the machine.
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300"]


def command(*args, timeout=600, **options):
    """Runs a command; fails with its output when it fails."""
    result = subprocess.run(list(args), stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout,
                            **options)
    assert result.returncode == 0, ("%s failed with status %d: %s%s" % (" ".join(args), result.returncode,
                                                                      result.stdout[-3000:], result.stderr[-3000:]))
    return result.stdout


def installed():
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], capture_output=True, text=True)
    return result.returncode == 0 and "install ok installed" in result.stdout


def make_package(desktop, cpack, build):
    out = os.path.join(desktop.dir, "package")
    command(cpack, "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake"), cwd=build)
    debs = glob.glob(os.path.join(out, PACKAGE + "_*.deb"))
    assert len(debs) == 1, "cpack made %s" % (debs or "no package")
    depends = command("dpkg-deb", "-f", debs[0], "Depends")
    for needed in ("libqt6widgets6", "libpulse0", "fonts-wqy-microhei"):
        assert re.search(r"(^|[ ,|])%s\b" % re.escape(needed), depends), "Depends lacks %s: %s" % (needed, depends)
    return debs[0]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is not a PNG" % path
    return struct.unpack(">II", head[16:24])


def check_files():
    for name in ("tessaly", "tessaly-launch"):
        path = os.path.join(PREFIX, "bin", name)
        assert os.path.isfile(path) and os.access(path, os.X_OK), "no program at %s" % path
    share = os.path.join(PREFIX, "share")
    for path in (os.path.join(share, "applications", APP_ID + ".desktop"),
                 os.path.join(share, "metainfo", APP_ID + ".metainfo.xml"),
                 os.path.join(share, "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")):
        assert os.path.isfile(path), "not installed: %s" % path
    for size in ICON_SIZES:
        path = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")
        assert os.path.isfile(path), "not installed: %s" % path
        assert png_size(path) == (size, size), "%s is %s" % (path, png_size(path))
    version = command(os.path.join(PREFIX, "bin", "tessaly"), "--version")
    assert version.startswith("tessaly "), "tessaly --version said %r" % version


def close(desktop, app):
    desktop.activate(app.meter().id)
    desktop.key("alt+F4")
    status = app.wait_exit(timeout=10)
    assert status == 0, "exit status %d: %s" % (status, app.output())


def sources_of(desktop, pid):
    """The names of the sources that pid records from."""
    names = {}
    for line in desktop.x("pactl", "list", "short", "sources").splitlines():
        fields = line.split("\t")
        names[fields[0]] = fields[1]
    found = []
    for block in desktop.x("pactl", "list", "source-outputs").split("\n\n"):
        if re.search(r'application\.process\.id = "%d"' % pid, block):
            m = re.search(r"^\s*Source: (\d+)", block, re.M)
            found.append(names.get(m.group(1)) if m else None)
    return found


def check_installed_program(desktop):
    desktop.program = os.path.join(PREFIX, "bin", "tessaly-launch")
    config = os.path.join(desktop.dir, "config")
    folder = os.path.join(config, "tessaly")
    desktop.env["XDG_CONFIG_HOME"] = config

    app = desktop.start_program()
    meter = app.wait_started()
    # Docks and task switchers match the window to its desktop entry by class.
    entry = os.path.join(PREFIX, "share", "applications", APP_ID + ".desktop")
    with open(entry, encoding="utf-8") as f:
        wm_class = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M)
    classes = re.findall(r'"([^"]*)"', desktop.prop(meter.id, "WM_CLASS"))
    assert wm_class and classes[1:] == [wm_class.group(1)], \
        "the window's class %s, the desktop entry's %s" % (classes, wm_class and wm_class.group(1))
    assert os.path.isdir(folder) and stat.S_IMODE(os.stat(folder).st_mode) == 0o700, \
        "the settings folder %s is missing or not of mode 700" % folder
    close(desktop, app)
    settings = os.path.join(folder, "tessaly.ini")
    assert os.path.isfile(settings), "no tessaly.ini in %s after closing: %s" % (folder, os.listdir(folder))
    with open(settings, encoding="utf-8") as f:
        assert f.readline().startswith("xpos "), "%s does not start with xpos" % settings
    assert not os.path.exists(desktop.settings_path()), "tessaly.ini landed in the working directory"

    # A second, silent output's monitor becomes the default input, while the
    # tone goes on playing into vsink, the default output.
    desktop.x("pactl", "load-module", "module-null-sink", "sink_name=quiet", "rate=65536", "channels=1")
    desktop.x("pactl", "set-default-sink", "vsink")
    desktop.x("pactl", "set-default-source", "quiet.monitor")
    app = desktop.start_program("--playing")
    app.wait_started()
    pid = app.process.pid
    with open("/proc/%d/environ" % pid, "rb") as f:
        environ = f.read().split(b"\0")
    assert b"PULSE_SOURCE=@DEFAULT_MONITOR@" in environ, "--playing did not set PULSE_SOURCE"
    recorded = wait_for("the program's recording", lambda: sources_of(desktop, pid), timeout=20)
    assert recorded == ["vsink.monitor"], "--playing records from %s, not vsink.monitor" % recorded
    app.wait_labels()
    lit = wait_for("the tone's bars", lambda: app.count_in_bars(lambda p: p not in (CELL_OFF, BLACK)), timeout=10)
    assert lit > 0, "no bar lit"
    close(desktop, app)


def test_package(desktop, option):
    cpack, build = option("--cpack"), option("--build")
    assert os.geteuid() == 0, "installing the package takes root"
    missing = [t for t in ("apt-get", "dpkg-query", "dpkg-deb", cpack) if shutil.which(t) is None]
    assert not missing, "missing tools: %s" % " ".join(missing)
    assert not installed(), ("a %s package is installed on this machine; this test would replace and remove it"
          % PACKAGE)
    deb = make_package(desktop, cpack, build)
    try:
        command(*APT, "install", os.path.abspath(deb))
        check_files()
        check_installed_program(desktop)
    finally:
        removal = subprocess.run(APT + ["remove", PACKAGE], stdin=subprocess.DEVNULL, capture_output=True,
                                 text=True, timeout=600)
        if removal.returncode != 0:
            sys.stderr.write("apt-get remove %s failed: %s\n" % (PACKAGE, removal.stderr))
    assert not installed(), "the package is still installed after apt-get remove"
    assert not os.path.exists(os.path.join(PREFIX, "bin", "tessaly-launch")), "the launcher stayed after removal"

