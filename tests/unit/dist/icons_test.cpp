// The icons drawn at build time: each PNG is as large as its folder says, the
// 48 x 48 one is the application icon pixel for pixel, and the others hold
// only the icon's own colours (no blending), in the icon's channel order,
// with six even bars.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

#include "res/app_icon.h"

namespace {

QString PngPath(int size) {
  return QStringLiteral("%1/%2x%2/apps/%3.png")
      .arg(QStringLiteral(TESSALY_ICON_DIR), QString::number(size), QStringLiteral(TESSALY_ICON_NAME));
}

QImage LoadIcon(int size) {
  QImage image(PngPath(size));
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(Icons, TheNativeSizeIsTheApplicationIcon) {
  const QImage image = LoadIcon(kAppIconSize);
  ASSERT_EQ(image.size(), QSize(kAppIconSize, kAppIconSize)) << PngPath(kAppIconSize).toStdString();
  const std::vector<std::uint32_t> argb = AppIconArgb32();
  for (int y = 0; y < kAppIconSize; ++y) {
    for (int x = 0; x < kAppIconSize; ++x) {
      ASSERT_EQ(image.pixel(x, y), argb[static_cast<std::size_t>(y * kAppIconSize + x)]) << x << ", " << y;
    }
  }
}

TEST(Icons, EverySizeHoldsOnlyTheIconsColours) {
  const std::vector<std::uint32_t> argb = AppIconArgb32();
  const std::set<std::uint32_t> colours(argb.begin(), argb.end());
  for (const int size : {16, 22, 24, 32, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const QImage image = LoadIcon(size);
    ASSERT_EQ(image.size(), QSize(size, size)) << PngPath(size).toStdString();
    std::set<std::uint32_t> used;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) used.insert(image.pixel(x, y));
    }
    for (const std::uint32_t pixel : used) EXPECT_TRUE(colours.contains(pixel)) << std::hex << pixel;
    // The corners stay see-through and the tile's middle is the dark tile.
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_EQ(image.pixel(size - 1, size - 1), 0u);
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
  }
}

// Each size shows the six bars apart, each as wide as the others, with the
// gaps between them as wide as each other: a scaled picture made some cells
// wider than others at 64 pixels and melted the bars into a blob at 16.
TEST(Icons, EverySizeShowsSixEvenBars) {
  const std::vector<std::uint32_t> argb = AppIconArgb32();
  const std::uint32_t orange = argb[static_cast<std::size_t>(30 * kAppIconSize + 8)];
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QImage image = LoadIcon(size);
    ASSERT_EQ(image.size(), QSize(size, size)) << size;
    std::vector<bool> topColumn(static_cast<std::size_t>(size), false);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (image.pixel(x, y) == orange) topColumn[static_cast<std::size_t>(x)] = true;
    std::vector<int> starts;
    std::vector<int> widths;
    for (int x = 0; x < size; ++x) {
      if (!topColumn[static_cast<std::size_t>(x)]) continue;
      if (x == 0 || !topColumn[static_cast<std::size_t>(x - 1)]) {
        starts.push_back(x);
        widths.push_back(0);
      }
      ++widths.back();
    }
    ASSERT_EQ(starts.size(), 6u) << size << " px";
    for (std::size_t i = 1; i < 6; ++i) {
      EXPECT_EQ(widths[i], widths[0]) << size << " px, bar " << i;
      EXPECT_EQ(starts[i] - starts[i - 1], starts[1] - starts[0]) << size << " px, bar " << i;
    }
  }
}

TEST(Icons, TheScalableIconIsThere) {
  QFile svg(QStringLiteral("%1/scalable/apps/%2.svg")
                .arg(QStringLiteral(TESSALY_ICON_DIR), QStringLiteral(TESSALY_ICON_NAME)));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << svg.fileName().toStdString();
  const QByteArray text = svg.readAll();
  EXPECT_TRUE(text.contains("viewBox=\"0 0 48 48\""));
  EXPECT_TRUE(text.contains("fill=\"#FF6600\""));  // the orange tops of the bars
  EXPECT_TRUE(text.trimmed().endsWith("</svg>"));
}

}  // namespace
