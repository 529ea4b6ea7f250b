"""The desktop entry and the AppStream metainfo pass their validators
(desktop-file-validate, appstreamcli validate --no-net) without a complaint,
and name each other and the icon alike."""

import configparser
import os
import shutil
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest


@pytest.fixture
def desktop_file(option):
    return option("--desktop-file")


@pytest.fixture
def metainfo(option):
    return option("--metainfo")


def tool(name):
    if shutil.which(name) is None:
        pytest.fail("missing tool: %s (scripts/install-deps installs it)" % name, pytrace=False)
    return name


def test_desktop_file_validates(desktop_file):
    # desktop-file-validate passes files with warnings and hints; they count here.
    result = subprocess.run([tool("desktop-file-validate"), desktop_file], capture_output=True, text=True,
                            timeout=30)
    assert result.returncode == 0 and not result.stdout.strip() and not result.stderr.strip(), \
        "desktop-file-validate: status %d: %s%s" % (result.returncode, result.stdout, result.stderr)


def test_metainfo_validates(metainfo):
    result = subprocess.run([tool("appstreamcli"), "validate", "--no-net", metainfo], capture_output=True,
                            text=True, timeout=60)
    assert result.returncode == 0, "appstreamcli validate: status %d: %s%s" % (result.returncode, result.stdout,
                                                                             result.stderr)


def test_they_name_each_other(desktop_file, metainfo):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_file, encoding="utf-8")
    main = entry["Desktop Entry"]
    component = ElementTree.parse(metainfo).getroot()
    component_id = component.findtext("id")
    desktop_id = os.path.basename(desktop_file)

    assert component.findtext("launchable") == desktop_id, \
        "the metainfo launches %r, the desktop file is %r" % (component.findtext("launchable"), desktop_id)
    assert desktop_id == component_id + ".desktop", "desktop file %r for component %r" % (desktop_id, component_id)
    assert main.get("Icon") == component_id == component.findtext("icon"), \
        "icons: desktop %r, metainfo %r, id %r" % (main.get("Icon"), component.findtext("icon"), component_id)

    # Both ways in start through the launcher, the second metering what is playing.
    assert main.get("Exec") == "tessaly-launch", "Exec=%r" % main.get("Exec")
    actions = [a for a in main.get("Actions", "").split(";") if a]
    assert len(actions) == 1, "actions: %r" % actions
    action = entry["Desktop Action " + actions[0]]
    assert action.get("Exec") == "tessaly-launch --playing", "the action's Exec=%r" % action.get("Exec")
    assert action.get("Name") and action.get("Name[zh_CN]"), "the action lacks a Name or Name[zh_CN]"
