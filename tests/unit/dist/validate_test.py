"""The desktop entry and the AppStream metainfo pass their validators
(desktop-file-validate, appstreamcli validate --no-net) without a complaint,
and name each other and the icon alike.

    validate_test.py DESKTOP_FILE METAINFO_FILE"""

import configparser
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

desktop_file, metainfo_file = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


missing = [t for t in ("desktop-file-validate", "appstreamcli") if shutil.which(t) is None]
if missing:
    print("FAILED: missing tools: %s (scripts/install-deps installs them)" % " ".join(missing), file=sys.stderr)
    sys.exit(1)

# desktop-file-validate passes files with warnings and hints; they count here.
result = subprocess.run(["desktop-file-validate", desktop_file], capture_output=True, text=True, timeout=30)
check(result.returncode == 0 and not result.stdout.strip() and not result.stderr.strip(),
      "desktop-file-validate: status %d: %s%s" % (result.returncode, result.stdout, result.stderr))

result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo_file], capture_output=True, text=True,
                        timeout=60)
check(result.returncode == 0, "appstreamcli validate: status %d: %s%s" % (result.returncode, result.stdout,
                                                                         result.stderr))

entry = configparser.ConfigParser(interpolation=None)
entry.optionxform = str
entry.read(desktop_file, encoding="utf-8")
main = entry["Desktop Entry"]
component = ElementTree.parse(metainfo_file).getroot()
component_id = component.findtext("id")
desktop_id = os.path.basename(desktop_file)

check(component.findtext("launchable") == desktop_id,
      "the metainfo launches %r, the desktop file is %r" % (component.findtext("launchable"), desktop_id))
check(desktop_id == component_id + ".desktop", "desktop file %r for component %r" % (desktop_id, component_id))
check(main.get("Icon") == component_id == component.findtext("icon"),
      "icons: desktop %r, metainfo %r, id %r" % (main.get("Icon"), component.findtext("icon"), component_id))

# Both ways in start through the launcher, the second metering what is playing.
check(main.get("Exec") == "tessaly-launch", "Exec=%r" % main.get("Exec"))
actions = [a for a in main.get("Actions", "").split(";") if a]
check(len(actions) == 1, "actions: %r" % actions)
if actions:
    action = entry["Desktop Action " + actions[0]]
    check(action.get("Exec") == "tessaly-launch --playing", "the action's Exec=%r" % action.get("Exec"))
    check(action.get("Name") and action.get("Name[zh_CN]"), "the action lacks a Name or Name[zh_CN]")

for failure in failures:
    print("FAILED: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
