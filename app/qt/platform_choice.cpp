/*
 * Steers Qt's platform choice through environment variables, which Qt reads while the application
 * object is built, so the Prefer functions must run before that and the other two after.
 */
#include "app/qt/platform_choice.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

void PreferX11Platform() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen != nullptr && *chosen != '\0') return;
  // Never xcb alone: without Xwayland it would abort instead of falling back.
  setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}

namespace {
constexpr const char* kNoSharedImages = "QT_XCB_NO_MITSHM";
}  // namespace

bool PreferPlainXImages() {
  // Even an empty value counts as set; false then spares it from the later unset.
  if (std::getenv(kNoSharedImages) != nullptr) return false;
  return setenv(kNoSharedImages, "1", 1) == 0;
}

void KeepPlainXImagesToThisProgram(bool choseThem) {
  // Processes started later would otherwise inherit the variable.
  if (choseThem) unsetenv(kNoSharedImages);
}

void ReportNativeWayland() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  std::fputs(
      "tessaly: running on native Wayland (no Xwayland): the compositor places the window (the saved position "
      "is kept), and always on top, click-through and transparency are not available\n",
      stderr);
}
