"""pytest fixtures for the tests that run the real program (load with
`-p tessaly_fixtures`, tests/support and scripts/lib on PYTHONPATH; ctest
does both). Every fixture stops what it started by pid, also after a failure.

Options: --program (the tessaly binary), --root (the source tree), and for
single tests the paths and values named in pytest_addoption below.

Fixtures:
  tessaly_program, source_root  the paths given by --program and --root
  option                        option("--checker"): an option's value, failing when it was not given
  desktop                       a started desktop_session.Session: private X display with window
                                manager and tray host, a private sound server playing a tone, a fresh
                                working directory; start programs with desktop.start_program(). Its
                                options (sound, tone, tray, compositor, screen) come from
                                @pytest.mark.desktop(...) or from parametrize("desktop", [...],
                                indirect=True)
  wayland                       a wayland_rig.WaylandRig: an unprivileged user of its own for sway,
                                its bus, sound server and programs

Nothing is ever skipped: a skip counts as a failure, and a missing tool fails
the test (pytest.fail) with the package to install.
"""
import os

import pytest

from desktop_session import Session
from wayland_rig import WaylandRig

_FAILED = pytest.StashKey[bool]()


def pytest_addoption(parser):
    group = parser.getgroup("tessaly")
    group.addoption("--program", help="the tessaly program under test")
    group.addoption("--root", help="the source tree (its scripts/ start the rigs)")
    group.addoption("--checker", help="meter_picture_check, for the live meter's pictures")
    group.addoption("--cpack", help="cpack, for the package test")
    group.addoption("--build", help="the build tree, for the package test")
    group.addoption("--version-expected", help="the version tessaly --version must tell")
    group.addoption("--launcher", help="tessaly-launch, for its unit test")
    group.addoption("--desktop-file", help="the desktop entry, for its validation")
    group.addoption("--metainfo", help="the AppStream metainfo, for its validation")
    group.addoption("--layer-graph", help="the layer graph CMake wrote, for the layer check")
    group.addoption("--readout", help="cycle_readout, for the cost measurement's short run")
    group.addoption("--floor", help="timing_floor, for the cost measurement's short run")


def pytest_configure(config):
    config.addinivalue_line("markers", "desktop(**options): options of the desktop fixture's Session")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    if report.skipped and not hasattr(report, "wasxfail"):
        # A test that cannot run must say so loudly, never pass as skipped.
        report.outcome = "failed"
        report.longrepr = "skipped, which counts as a failure here: %s" % (report.longrepr,)
    if report.failed:
        item.stash[_FAILED] = True
        if call.when == "call":
            for rig in item.funcargs.values():
                for title, text in getattr(rig, "report", lambda: [])():
                    report.sections.append((title, text))


@pytest.fixture(scope="session")
def option(request):
    def value(name):
        given = request.config.getoption(name)
        if given is None:
            pytest.fail("the test needs %s" % name, pytrace=False)
        return given
    return value


@pytest.fixture(scope="session")
def tessaly_program(option):
    return os.path.abspath(option("--program"))


@pytest.fixture(scope="session")
def source_root(option):
    return os.path.abspath(option("--root"))


@pytest.fixture
def desktop(request, tessaly_program, source_root):
    marker = request.node.get_closest_marker("desktop")
    options = dict(marker.kwargs if marker else {})
    options.update(getattr(request, "param", None) or {})
    session = Session(tessaly_program, source_root, **options)
    missing = session.missing_tools()
    if missing:
        pytest.fail("missing tools: %s (scripts/install-deps installs them)" % " ".join(missing), pytrace=False)
    session.start()
    yield session
    session.close(failed=request.node.stash.get(_FAILED, False))


@pytest.fixture
def wayland(request, tessaly_program, source_root):
    rig = WaylandRig(tessaly_program, source_root).start()
    yield rig
    rig.close(failed=request.node.stash.get(_FAILED, False))
