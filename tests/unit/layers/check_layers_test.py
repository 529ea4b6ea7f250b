#!/usr/bin/env python3
"""The layer check passes on the tree as it is and catches each kind of
upward or sideways include in a small tree made for the purpose."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import check_layers  # noqa: E402

ROOT = None


class LayerCheck(unittest.TestCase):
    def test_the_tree_follows_the_layers(self):
        self.assertEqual(check_layers.offences(ROOT), [])

    def test_each_wrong_include_is_found(self):
        cases = [
            ("render/a.cpp", "app/tessaly_dlg.h", True),
            ("analysis/a.cpp", "render/intro.h", True),
            ("capture/a.cpp", "analysis/frame_buffer.h", True),
            ("settings/a.cpp", "state/main_window_state.h", True),
            ("platform/a.h", "platform/qt/meter_window.h", True),
            ("platform/qt/a.cpp", "platform/pulse/recorder.h", True),
            ("app/a.cpp", "platform/qt/window_host.h", True),
            ("render/a.cpp", "../app/tessaly_dlg.h", True),
            ("render/a.cpp", "analysis/band_table.h", False),
            ("app/qt/a.cpp", "platform/qt/window_host.h", False),
            ("state/a.h", "platform/surface.h", False),
        ]
        for source, target, wrong in cases:
            with self.subTest(source=source, target=target), tempfile.TemporaryDirectory() as tree:
                path = pathlib.Path(tree, source)
                path.parent.mkdir(parents=True)
                path.write_text(f'#include <vector>\n#include "{target}"\n', encoding="utf-8")
                self.assertEqual(bool(check_layers.offences(tree)), wrong)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
