"""An xfce4-panel with a system-tray plugin on the session's private display
and bus: a StatusNotifier host (over D-Bus) and an XEmbed tray in one. Its
settings daemon (xfconfd) and the panel are started here with a
configuration of their own and stopped again by pid; the panel's plugin
processes go with it. Also the D-Bus calls a StatusNotifier host makes
(python3-dbus), for this panel's bus or another."""

import glob
import os
import shutil
import subprocess
import time

import dbus
import pytest

from desktop_session import wait_for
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


def plain(value):
    """A D-Bus value as the Python value it stands for."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, (dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64, dbus.Byte)):
        return int(value)
    if isinstance(value, list):
        return [plain(v) for v in value]
    if isinstance(value, dict):
        return {plain(k): plain(v) for k, v in value.items()}
    if isinstance(value, tuple):
        # A struct, or the several values of a reply.
        return tuple(plain(v) for v in value)
    return value


class StatusNotifierBus:
    """The D-Bus calls a StatusNotifier host makes, on the bus at address."""

    def __init__(self, address):
        self.bus = dbus.bus.BusConnection(address)

    def call(self, destination, path, interface, method, *args, signature=None):
        """A method call that waits for its reply; the reply as Python values."""
        proxy = self.bus.get_object(destination, path, introspect=False)
        return plain(proxy.get_dbus_method(method, interface)(*args, signature=signature))

    def session_has(self, name):
        return bool(self.bus.name_has_owner(name))

    def _get(self, destination, path, interface, name):
        return self.call(destination, path, "org.freedesktop.DBus.Properties", "Get", interface, name)

    def watcher_property(self, name):
        """A property of the watcher; None while there is no watcher."""
        try:
            return self._get(WATCHER, "/StatusNotifierWatcher", WATCHER, name)
        except dbus.DBusException:
            return None

    def host_registered(self):
        return self.watcher_property("IsStatusNotifierHostRegistered") is True

    def items(self):
        """The registered items as (service, object path)."""
        items = []
        for entry in self.watcher_property("RegisteredStatusNotifierItems") or []:
            service, slash, path = entry.partition("/")
            items.append((service, "/" + path if slash else "/StatusNotifierItem"))
        return items

    def item_property(self, item, name):
        service, path = item
        return self._get(service, path, "org.kde.StatusNotifierItem", name)

    def menu_path(self, item):
        try:
            return self.item_property(item, "Menu")
        except dbus.DBusException as error:
            pytest.fail("the item has no Menu property: %s" % error, pytrace=False)

    def layout(self, item):
        """The item's dbusmenu as a list of entries {id, label, toggle-state,
        enabled, ...} in the order of the layout, the root first."""
        service, _ = item
        _, root = self.call(service, self.menu_path(item), "com.canonical.dbusmenu", "GetLayout", 0, -1, [],
                            signature="iias")
        entries = []

        def walk(node):
            entry_id, properties, children = node
            entries.append(dict(properties, id=entry_id))
            for child in children:
                walk(child)
        walk(root)
        return entries

    def entry(self, item, label):
        entries = [e for e in self.layout(item) if e.get("label") == label]
        assert len(entries) == 1, "the item's menu has %d entries %r" % (len(entries), label)
        return entries[0]

    def click(self, item, label):
        """What a host sends when the user chooses the entry."""
        service, _ = item
        entry = self.entry(item, label)
        self.call(service, self.menu_path(item), "com.canonical.dbusmenu", "Event", entry["id"], "clicked",
                  dbus.Int32(0), int(time.time()), signature="isvu")

    def context_menu(self, item, x=600, y=400):
        """What a host that does not show menus itself (swaybar) sends on a
        right click of the item: where the menu should open."""
        service, path = item
        self.call(service, path, "org.kde.StatusNotifierItem", "ContextMenu", x, y, signature="ii")

    def activate(self, item):
        """What a host sends on a left click of the item."""
        service, path = item
        self.call(service, path, "org.kde.StatusNotifierItem", "Activate", 10, 10, signature="ii")


class XfcePanel(StatusNotifierBus):
    def __init__(self, session):
        super().__init__(session.env["DBUS_SESSION_BUS_ADDRESS"])
        self.session = session
        self.processes = []

    def start(self):
        s = self.session
        if shutil.which("xfce4-panel") is None:
            pytest.fail("missing tool: xfce4-panel (scripts/install-deps)", pytrace=False)
        daemons = glob.glob("/usr/lib/*/xfce4/xfconf/xfconfd") + glob.glob("/usr/lib/xfce4/xfconf/xfconfd")
        if not daemons:
            pytest.fail("missing tool: xfconfd (package xfconf, scripts/install-deps)", pytrace=False)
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
