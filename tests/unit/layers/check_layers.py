#!/usr/bin/python3
"""Judges the #include lines of the product's sources against the layers.

The layers and what each builds on are CMake's (the DEPENDS of each
tessaly_layer call), which the build writes to layer-graph.json. A file may
include its own folder and the layers below it, nothing above or beside it.
Prints one line per offending include and exits 1 if any.

    check_layers.py --root SOURCE --graph BUILD/layer-graph.json
"""
import argparse
import json
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Layers:
    """The graph: each layer folder and the folders its files may include
    (besides the standard library and the system's, in angle brackets)."""

    def __init__(self, graph):
        self.own_files_only = {folder: layer["own_files_only"] for folder, layer in graph.items()}
        self.allowed = {}
        for folder in graph:
            reach, todo = set(), [folder]
            while todo:
                current = todo.pop()
                if current not in reach:
                    reach.add(current)
                    todo += graph[current]["depends"]
            self.allowed[folder] = reach

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as f:
            return Layers(json.load(f))

    def layer_of(self, relative):
        """The layer a path belongs to: its longest matching folder."""
        if relative == "app/main.cpp":
            # The program itself, on Qt.
            return "app/qt" if "app/qt" in self.allowed else None
        parts = pathlib.PurePosixPath(relative).parts
        for depth in range(len(parts) - 1, 0, -1):
            folder = "/".join(parts[:depth])
            if folder in self.allowed:
                if self.own_files_only[folder] and len(parts) > depth + 1:
                    return None  # a subfolder that is a layer of its own, not built here
                return folder
        return None


def offences(root, layers):
    root = pathlib.Path(root)
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        layer = layers.layer_of(relative)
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
            target_layer = layers.layer_of(target)
            if target_layer is None:
                found.append(f"{relative}:{number}: {target}: not a header of any layer")
            elif target_layer not in layers.allowed[layer]:
                found.append(f"{relative}:{number}: {target}: {layer} may not include {target_layer}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--graph", required=True)
    args = parser.parse_args()
    found = offences(args.root, Layers.load(args.graph))
    for line in found:
        print(line)
    print(f"{len(found)} includes against the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
