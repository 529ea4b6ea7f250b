"""The layer check passes on the tree as it is and catches each kind of
upward or sideways include in a small tree made for the purpose, judged by
the graph the build wrote."""
import os
import pathlib
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


@pytest.fixture(scope="module")
def layers(option):
    return check_layers.Layers.load(option("--layer-graph"))


def test_the_tree_follows_the_layers(layers, source_root):
    assert check_layers.offences(source_root, layers) == []


@pytest.mark.parametrize("source, target, wrong", [
    ("render/a.cpp", "app/tessaly_dlg.h", True),
    ("analysis/a.cpp", "render/intro.h", True),
    ("capture/a.cpp", "analysis/frame_buffer.h", True),
    ("settings/a.cpp", "state/live_values.h", True),
    ("platform/a.h", "platform/qt/meter_window.h", True),
    ("platform/qt/a.cpp", "platform/pulse/recorder.h", True),
    ("app/a.cpp", "platform/qt/window_host.h", True),
    ("render/a.cpp", "../app/tessaly_dlg.h", True),
    ("render/a.cpp", "analysis/band_table.h", False),
    ("app/qt/a.cpp", "platform/qt/window_host.h", False),
    ("state/a.h", "platform/surface.h", False),
])
def test_each_wrong_include_is_found(layers, tmp_path, source, target, wrong):
    path = pathlib.Path(tmp_path, source)
    path.parent.mkdir(parents=True)
    path.write_text(f'#include <vector>\n#include "{target}"\n', encoding="utf-8")
    assert bool(check_layers.offences(tmp_path, layers)) == wrong
