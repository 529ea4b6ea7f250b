#!/usr/bin/env python3
"""Judges the #include lines of the product's sources against the layers.

Bottom to top: platform (plain C++); platform/qt and platform/pulse beside
each other; res, capture, settings and state; analysis; render; app; app/qt.
A file may include its own folder and the layers below it, nothing above or
beside it. Prints one line per offending include and exits 1 if any.
"""
import argparse
import pathlib
import re
import sys

# folder -> the folders its files may include (besides the standard library
# and the system's libraries, which come in angle brackets).
PLAIN_BELOW_APP = ["platform", "res", "capture", "settings", "state", "analysis", "render"]
ALLOWED = {
    "platform": ["platform"],
    "platform/qt": ["platform", "platform/qt"],
    "platform/pulse": ["platform", "platform/pulse"],
    "res": ["platform", "res"],
    "capture": ["platform", "capture"],
    "settings": ["platform", "settings"],
    "state": ["platform", "state"],
    "analysis": ["platform", "capture", "state", "analysis"],
    "render": ["platform", "res", "capture", "state", "analysis", "render"],
    "app": PLAIN_BELOW_APP + ["app"],
    "app/qt": PLAIN_BELOW_APP + ["app", "app/qt", "platform/qt", "platform/pulse"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(relative):
    """The layer a path belongs to: its longest matching folder."""
    if relative == "app/main.cpp":
        return "app/qt"  # the program itself, on Qt
    parts = pathlib.PurePosixPath(relative).parts
    for depth in (2, 1):
        folder = "/".join(parts[:depth])
        if len(parts) > depth and folder in ALLOWED:
            return folder
    return None


def offences(root):
    root = pathlib.Path(root)
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        layer = layer_of(relative)
        if layer is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if ".." in pathlib.PurePosixPath(target).parts:
                found.append(f"{relative}:{number}: {target}: reaches out of its folder with '..'")
                continue
            target_layer = layer_of(target)
            if target_layer is None:
                found.append(f"{relative}:{number}: {target}: not a header of any layer")
            elif target_layer not in ALLOWED[layer]:
                found.append(f"{relative}:{number}: {target}: {layer} may not include {target_layer}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    found = offences(args.root)
    for line in found:
        print(line)
    print(f"{len(found)} includes against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
