"""An xfce4-panel with a system-tray plugin on the session's private display
and bus: a StatusNotifier host (over D-Bus) and an XEmbed tray in one. Its
settings daemon (xfconfd) and the panel are started here with a
configuration of their own and stopped again by pid; the panel's plugin
processes go with it. Also the D-Bus calls a StatusNotifier host makes, with
dbus-send, for this panel's bus or another."""

import glob
import os
import re
import shutil
import subprocess
import time

from desktop_session import check, wait_for
from processes import stop_process

WATCHER = "org.kde.StatusNotifierWatcher"
# Along the bottom edge of the screen, this many pixels high.
PANEL_SIZE = 28

PANEL_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=640;y=780"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="%d"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
""" % PANEL_SIZE


class StatusNotifierBus:
    """The D-Bus calls a StatusNotifier host makes, with dbus-send run by
    run(command, check_status), which returns the output."""

    def __init__(self, run):
        self.run = run

    def call(self, destination, path, method, *args, check_status=True):
        """dbus-send with a reply on the session bus; its output."""
        return self.run(["dbus-send", "--session", "--print-reply", "--dest=" + destination, path, method]
                        + list(args), check_status)

    def session_has(self, name):
        out = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        "string:" + name, check_status=False)
        return "boolean true" in out

    def watcher_property(self, name):
        return self.call(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                         "string:" + WATCHER, "string:" + name, check_status=False)

    def host_registered(self):
        return "boolean true" in self.watcher_property("IsStatusNotifierHostRegistered")

    def items(self):
        """The registered items as (service, object path)."""
        out = self.watcher_property("RegisteredStatusNotifierItems")
        items = []
        for entry in re.findall(r'string "([^"]*)"', out):
            service, slash, path = entry.partition("/")
            items.append((service, "/" + path if slash else "/StatusNotifierItem"))
        return items

    def item_property(self, item, name):
        service, path = item
        return self.call(service, path, "org.freedesktop.DBus.Properties.Get",
                         "string:org.kde.StatusNotifierItem", "string:" + name)

    def menu_path(self, item):
        m = re.search(r'object path "([^"]*)"', self.item_property(item, "Menu"))
        check(m is not None, "the item has no Menu property")
        return m.group(1)

    def layout(self, item):
        """The item's dbusmenu as a list of entries {id, label, toggle-state,
        enabled, ...} in the order of the layout."""
        service, _ = item
        out = self.call(service, self.menu_path(item), "com.canonical.dbusmenu.GetLayout", "int32:0", "int32:-1",
                        "array:string:")
        entries = []
        lines = out.splitlines()
        for i, line in enumerate(lines):
            m = re.match(r"\s*int32 (-?\d+)$", line)
            if m and i > 0 and lines[i - 1].strip().endswith("struct {"):
                entries.append({"id": int(m.group(1))})
                continue
            m = re.match(r'\s*string "([\w-]+)"$', line)
            if m and entries and i + 1 < len(lines):
                value = re.match(r"\s*variant\s+(\w+) (.*)$", lines[i + 1])
                if value:
                    kind, text = value.groups()
                    if kind == "string":
                        text = text[1:-1]
                    elif kind in ("int32", "uint32"):
                        text = int(text)
                    elif kind == "boolean":
                        text = text == "true"
                    entries[-1][m.group(1)] = text
        return entries

    def entry(self, item, label):
        entries = [e for e in self.layout(item) if e.get("label") == label]
        check(len(entries) == 1, "the item's menu has %d entries %r" % (len(entries), label))
        return entries[0]

    def click(self, item, label):
        """What a host sends when the user chooses the entry."""
        service, _ = item
        entry = self.entry(item, label)
        self.call(service, self.menu_path(item), "com.canonical.dbusmenu.Event", "int32:%d" % entry["id"],
                  "string:clicked", "variant:int32:0", "uint32:%d" % int(time.time()))

    def context_menu(self, item):
        """What a host that does not show menus itself (swaybar) sends on a
        right click of the item."""
        service, path = item
        self.call(service, path, "org.kde.StatusNotifierItem.ContextMenu", "int32:600", "int32:400")

    def activate(self, item):
        """What a host sends on a left click of the item."""
        service, path = item
        self.call(service, path, "org.kde.StatusNotifierItem.Activate", "int32:10", "int32:10")


class XfcePanel(StatusNotifierBus):
    def __init__(self, session):
        super().__init__(lambda command, check_status: session.x(*command, check_status=check_status))
        self.session = session
        self.processes = []

    def start(self):
        s = self.session
        check(shutil.which("xfce4-panel") is not None, "missing tool: xfce4-panel (scripts/install-deps)")
        daemons = glob.glob("/usr/lib/*/xfce4/xfconf/xfconfd") + glob.glob("/usr/lib/xfce4/xfconf/xfconfd")
        check(daemons, "missing tool: xfconfd (package xfconf, scripts/install-deps)")
        home = os.path.join(s.dir, "xfce")
        config_dir = os.path.join(home, "config", "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(config_dir, exist_ok=True)
        with open(os.path.join(config_dir, "xfce4-panel.xml"), "w") as f:
            f.write(PANEL_CONFIG)
        env = dict(s.env)
        env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
        env["XDG_CACHE_HOME"] = os.path.join(home, "cache")
        env["XDG_DATA_HOME"] = os.path.join(home, "data")
        # Started by hand rather than by the bus, so that it reads this
        # configuration and is stopped by pid.
        self._launch([daemons[0]], env, "xfconfd.log")
        wait_for("xfconfd on the bus", lambda: self.session_has("org.xfce.Xfconf"), 10, interval=0.1)
        self._launch(["xfce4-panel"], env, "xfce4-panel.log")
        wait_for("the panel's StatusNotifier host", self.host_registered, 20, interval=0.2)
        return self

    def _launch(self, command, env, log):
        with open(os.path.join(self.session.dir, log), "w") as out:
            process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT)
        self.processes.append(process)

    def stop(self):
        # The panel first, with its plugin processes; the settings daemon last.
        for process in reversed(self.processes):
            stop_process(process, with_children=True)
        self.processes = []

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def icon_center(self):
        """Where the panel shows the one icon it holds: the middle of what
        differs from the panel's background along the bottom edge."""
        width, height = self.session.screen
        shot = self.session.screenshot()
        background = shot.pixel(width - 3, height - 14)
        xs, ys = [], []
        for y in range(height - PANEL_SIZE + 2, height - 2):
            for x in range(0, width):
                if sum(abs(a - b) for a, b in zip(shot.pixel(x, y), background)) > 90:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
