// The window at full screen keeps no picture of its own and paints straight
// from the program's surface: what Qt holds for the window equals the surface
// (black beyond its bitmap) after a first frame, after frames that change only
// a few cells, and after the window was hidden and shown again; back at
// window size it keeps its own picture once more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <random>
#include <string>

#include "platform/qt/window_host.h"
#include "platform/surface.h"

namespace {

class FullScreenWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "full_screen_window_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals go first, and an application
    // that showed a window would reach into them.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
  }

  // Presents the top-left size of the surface as the program does, full
  // screen covering a monitor of that size at the screen's corner.
  void Present(Size size, bool fullScreen) {
    if (fullScreen && fullScreenSize_ != size) {
      host.EnterFullScreen(Rect{0, 0, size.cx, size.cy});
      fullScreenSize_ = size;
    } else if (!fullScreen && fullScreenSize_ != Size{}) {
      host.LeaveFullScreen(Rect{0, 0, size.cx, size.cy});
      fullScreenSize_ = Size{};
    }
    if (fullScreen) {
      host.PresentFullScreen(surface, size);
    } else {
      host.Present(surface, size, std::nullopt);
    }
    surface.ClearDamage();
    QApplication::processEvents();
  }

  // Where what Qt holds for the window first differs from the surface, or "".
  std::string Mismatch(Size size) {
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(host.Widget()->winId()).toImage();
    if (shown.size() != QSize(size.cx, size.cy)) return "window of another size";
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = bitmap.Pixel(x, y);  // black beyond the bitmap
        if (shown.pixel(x, y) != qRgb(RedOf(c), GreenOf(c), BlueOf(c)))
          return "at " + std::to_string(x) + "," + std::to_string(y);
      }
    return "";
  }

  QtWindowHost host{Size{300, 150}, QImage(16, 16, QImage::Format_RGB32)};
  Bitmap bitmap{640, 400};
  Surface surface;
  Size fullScreenSize_;
};

TEST_F(FullScreenWindow, ShowsTheSurfaceThroughFramesHidingAndShowing) {
  surface.Select(&bitmap);
  for (int y = 0; y < 400; y += 8)
    for (int x = 0; x < 640; x += 8)
      surface.FillSolidRect(Rect{x, y, x + 8, y + 8}, MakeColor(static_cast<std::uint8_t>(x / 3),
                                                                static_cast<std::uint8_t>(y / 2), 0x5A));
  host.Show();
  Present({640, 400}, true);
  EXPECT_EQ(Mismatch({640, 400}), "");

  std::mt19937 random(3);
  const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int frame = 0; frame < 20; ++frame) {
    for (int cell = any(0, 4); cell > 0; --cell) {
      const int x = any(0, 620), y = any(0, 380);
      surface.FillSolidRect(Rect{x, y, x + any(1, 20), y + any(1, 20)}, MakeColor(0, static_cast<std::uint8_t>(frame), 0xC0));
    }
    Present({640, 400}, true);
    ASSERT_EQ(Mismatch({640, 400}), "") << "frame " << frame;
  }

  host.Hide();
  QApplication::processEvents();
  host.Show();
  QApplication::processEvents();
  EXPECT_EQ(Mismatch({640, 400}), "") << "after hiding and showing";

  // A window larger than the surface's bitmap: black beyond it.
  Present({700, 420}, true);
  EXPECT_EQ(Mismatch({700, 420}), "");

  // Window size again: its own picture, which the window paints from.
  Present({300, 150}, false);
  surface.FillSolidRect(Rect{0, 0, 300, 150}, 0x000000);
  host.Widget()->update();
  QApplication::processEvents();
  const QImage shown = QGuiApplication::primaryScreen()->grabWindow(host.Widget()->winId()).toImage();
  ASSERT_EQ(shown.size(), QSize(300, 150));
  EXPECT_NE(shown.pixel(20, 20), qRgb(0, 0, 0)) << "the window painted from the surface, not its own picture";
}

}  // namespace
