// The meter window copies its picture's pixels straight into the image Qt
// paints it in, where that image takes them as they are, and goes through a
// painter everywhere else. Both must show the same: what Qt holds for the
// window after frames that change a few areas, with and without an alpha
// channel and a cut-out, and what the window renders into a pixmap of the
// caller's (QWidget::grab, which no copy in place can serve).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <random>
#include <string>

#include "platform/qt/meter_window.h"
#include "platform/qt/window_events.h"

namespace {

constexpr QSize kPicture(120, 60);

class MeterWindowPaint : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "meter_window_paint_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals go first.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
  }

  void SetUp() override {
    if (GetParam()) window.UseAlphaChannel();
    window.resize(kPicture);
    picture = QImage(kPicture, QImage::Format_RGB32);
    for (int y = 0; y < kPicture.height(); ++y)
      for (int x = 0; x < kPicture.width(); ++x) picture.setPixel(x, y, qRgb(3 * x, 4 * y, (x * y) & 0xFF));
    window.SetContent(picture);
    window.show();
    window.PaintChanged();
    QApplication::processEvents();
  }

  // Where an image of the window first differs from what it should show, or "".
  std::string Mismatch(const QImage& shown) const {
    if (shown.size() != kPicture) return "an image of another size";
    const QImage pixels = shown.convertToFormat(QImage::Format_ARGB32);
    // The cut-out holds nothing at all, or black where Qt gave the window an
    // image without alpha (Qt's offscreen platform does, as does a display
    // without a visual that has one).
    const QRgb cleared = shown.hasAlphaChannel() ? 0 : qRgb(0, 0, 0);
    for (int y = 0; y < kPicture.height(); ++y)
      for (int x = 0; x < kPicture.width(); ++x) {
        // Without an alpha channel a cut-out is the shape's business: the
        // pixels stay the picture's.
        const bool cut = GetParam() && cutOut.contains(QPoint(x, y));
        const QRgb expected = cut ? cleared : picture.pixel(x, y);
        if (pixels.pixel(x, y) != expected) return "at " + std::to_string(x) + "," + std::to_string(y);
      }
    return "";
  }

  QImage Held() const { return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage(); }

  QtWindowEvents events;
  QtMeterWindow window{events};
  QImage picture;
  QRegion cutOut;
};

TEST_P(MeterWindowPaint, ShowsThePictureAfterFramesThatChangeAFewAreas) {
  EXPECT_EQ(Mismatch(Held()), "") << "first frame";
  std::mt19937 random(5);
  const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int frame = 0; frame < 12; ++frame) {
    for (int area = any(1, 3); area > 0; --area) {
      const QRect r(any(0, 110), any(0, 50), any(1, 10), any(1, 10));
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) picture.setPixel(x, y, qRgb(frame * 20, 255 - x, y));
    }
    window.SetContent(picture);
    // Every other frame a new cut-out, partly over what changed.
    if (frame % 2 == 0) {
      cutOut = QRegion(any(0, 100), any(0, 40), any(1, 20), any(1, 20)) + QRegion(any(0, 100), any(0, 40), 5, 5);
      window.SetCutOut(cutOut);
    }
    window.PaintChanged();
    ASSERT_EQ(Mismatch(Held()), "") << "frame " << frame;
  }
  // Shown again, the window is painted whole.
  window.hide();
  QApplication::processEvents();
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(Mismatch(Held()), "") << "after hiding and showing";
  EXPECT_EQ(Mismatch(window.grab().toImage()), "") << "rendered into a pixmap";
}

INSTANTIATE_TEST_SUITE_P(AlphaChannel, MeterWindowPaint, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "WithAlphaChannel" : "Opaque"; });

}  // namespace
