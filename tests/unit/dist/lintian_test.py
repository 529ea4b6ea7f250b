"""The Debian package that cpack makes from this build tree passes lintian
at its default level: no error and no warning. Information tags are shown
too, and any about hardening fails as well: the binary is built with
Debian's hardening flags and stripped.

    lintian_test.py CPACK BUILD_DIR"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

cpack, build = sys.argv[1], sys.argv[2]

if shutil.which("lintian") is None:
    print("FAILED: lintian not found (scripts/install-deps test installs it)", file=sys.stderr)
    sys.exit(1)

with tempfile.TemporaryDirectory() as out:
    result = subprocess.run([cpack, "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake")],
                            cwd=build, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    debs = glob.glob(os.path.join(out, "tessaly_*.deb"))
    if result.returncode != 0 or len(debs) != 1:
        print("FAILED: cpack (status %d) made %s: %s%s" % (result.returncode, debs, result.stdout[-3000:],
                                                          result.stderr[-3000:]), file=sys.stderr)
        sys.exit(1)
    result = subprocess.run(["lintian", "--display-info", "--fail-on", "error,warning", debs[0]],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)

print(result.stdout, end="")
tags = [line for line in result.stdout.splitlines()
        if line.startswith(("E:", "W:")) or (line.startswith("I:") and " hardening-" in line)]
if result.returncode != 0 or tags:
    print("FAILED: lintian (status %d): %s%s" % (result.returncode, "\n".join(tags), result.stderr), file=sys.stderr)
    sys.exit(1)
