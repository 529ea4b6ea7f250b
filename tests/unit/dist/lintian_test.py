"""The Debian package that cpack makes from this build tree passes lintian
at its default level: no error and no warning. Information tags are shown
too, and any about hardening fails as well: the binary is built with
Debian's hardening flags and stripped."""

import glob
import os
import shutil
import subprocess

import pytest


def test_package_passes_lintian(option, tmp_path):
    if shutil.which("lintian") is None:
        pytest.fail("lintian not found (scripts/install-deps test installs it)")
    cpack, build = option("--cpack"), option("--build")
    made = subprocess.run([cpack, "-G", "DEB", "-B", str(tmp_path), "--config",
                           os.path.join(build, "CPackConfig.cmake")],
                          cwd=build, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    debs = glob.glob(os.path.join(tmp_path, "tessaly_*.deb"))
    assert made.returncode == 0 and len(debs) == 1, \
        "cpack (status %d) made %s: %s%s" % (made.returncode, debs, made.stdout[-3000:], made.stderr[-3000:])
    result = subprocess.run(["lintian", "--display-info", "--fail-on", "error,warning", debs[0]],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    print(result.stdout, end="")
    tags = [line for line in result.stdout.splitlines()
            if line.startswith(("E:", "W:")) or (line.startswith("I:") and " hardening-" in line)]
    assert result.returncode == 0 and not tags, \
        "lintian (status %d): %s%s" % (result.returncode, "\n".join(tags), result.stderr)
