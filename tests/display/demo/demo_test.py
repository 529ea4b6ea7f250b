"""scripts/demo with its quick run: it ends with status 0, prints the path of
every picture it promises, the pictures show the intro, the live meter in each
colour scheme, the translucent levels and full screen, the animation has
frames, no tessaly.ini appears where it was started, and nothing it started is
left running."""

import os
import subprocess
import uuid

from PIL import Image

from desktop_session import INTRO_CELL, LABEL_GREY, SCREEN_SIZE, BLACK, Screenshot

PICTURES = (["intro", "meter", "tray-menu", "click-through", "topmost", "full-screen"]
            + ["style-" + s for s in ("block", "column", "floating")]
            + ["colour-" + c for c in ("white", "green", "blue", "purple", "silver")]
            + ["transparency-" + t for t in ("opaque", "alpha-20", "alpha-40", "alpha-60", "alpha-80",
                                             "no-background")])

# The bar colour of each scheme, as screen pixels.
SCHEME_BARS = {"white": (0xFF, 0xFF, 0xFF), "green": (0x66, 0xCC, 0x33), "blue": (0x11, 0xC2, 0xEE),
               "purple": (0x9F, 0x79, 0xEE), "silver": (0xB4, 0xB4, 0xB4)}

# A label or a few stray pixels are not a lit meter: a lit cell is 16 x 4.
LIT = 500


def count(shot, colour):
    return shot.colours().get(colour, 0)


def processes_with(marker):
    """The processes whose environment carries marker: everything the demo
    started inherited it."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if marker in f.read():
                    with open("/proc/%s/cmdline" % pid, "rb") as f:
                        found.append("%s %s" % (pid, f.read().replace(b"\0", b" ").decode(errors="replace")))
        except OSError:
            pass
    return found


def test_demo(tessaly_program, source_root, tmp_path):
    program, root = tessaly_program, source_root
    out = str(tmp_path / "pictures")
    start_dir = str(tmp_path / "start")
    os.mkdir(start_dir)
    marker = "demo-test-" + uuid.uuid4().hex
    env = dict(os.environ, TESSALY_DEMO_TEST_MARK=marker)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    try:
        result = subprocess.run([os.path.join(root, "scripts", "demo"), "--program", program, "--out", out,
                                 "--short"], cwd=start_dir, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=400)
    finally:
        left = processes_with(("TESSALY_DEMO_TEST_MARK=" + marker).encode())
    assert result.returncode == 0, "the demo ended with status %d: %s" % (result.returncode, result.stderr)
    assert not left, "the demo left running: %s" % left
    assert not os.listdir(start_dir), "the demo left files where it was started: %s" % os.listdir(start_dir)

    printed = set(line for line in result.stdout.splitlines() if line.startswith("/"))
    expected = {os.path.join(out, name + ".png") for name in PICTURES} | {os.path.join(out, "meter.gif")}
    assert printed == expected, "printed %s, missing %s" % (sorted(printed - expected), sorted(expected - printed))
    for path in expected:
        assert os.path.getsize(path) > 0, "empty file " + path

    shots = {name: Screenshot.from_file(os.path.join(out, name + ".png")) for name in PICTURES}
    assert count(shots["intro"], INTRO_CELL) > LIT, "no intro cells in intro.png"
    assert count(shots["meter"], LABEL_GREY) > 0, "no frequency labels in meter.png"
    assert count(shots["meter"], SCHEME_BARS["white"]) > LIT, "no lit bars in meter.png"
    for scheme, colour in SCHEME_BARS.items():
        assert count(shots["colour-" + scheme], colour) > LIT, "no %s bars in colour-%s.png" % (scheme, scheme)
    full = shots["full-screen"]
    assert (full.width, full.height) == SCREEN_SIZE, "full-screen.png is %d x %d" % (full.width, full.height)
    assert count(full, SCHEME_BARS["silver"]) > 20 * LIT, "no lit bars across full-screen.png"
    # Opaque, the meter's background is black; translucent, the compositor
    # blends it with what lies below.
    opaque_black = count(shots["transparency-opaque"], BLACK)
    assert opaque_black > 10000, "little black in transparency-opaque.png: %d pixels" % opaque_black
    for level in ("alpha-40", "alpha-60", "alpha-80", "no-background"):
        black = count(shots["transparency-" + level], BLACK)
        assert black < opaque_black // 4, "transparency-%s.png is as black as opaque: %d pixels" % (level, black)

    with Image.open(os.path.join(out, "meter.gif")) as gif:
        frames = gif.n_frames
    assert frames >= 4, "meter.gif has %d frames" % frames
