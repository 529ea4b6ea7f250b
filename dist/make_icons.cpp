// Build-time tool: writes the application icon into a hicolor icon theme
// folder, as PNG at each size given and as SVG for the scalable size.
//
//   tessaly-make-icons OUTDIR NAME SIZE...
//
// makes OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE and
// OUTDIR/scalable/apps/NAME.svg. The icon is pixel art: a multiple of its
// 48 pixels is scaled by nearest neighbour, and every other size is drawn
// for that size from the same parts (the rounded tile, six bars with orange
// tops), with whole pixels for every cell and gap, since a scaled picture
// would make some cells wider than others (64) or melt them into a blob
// (16). Every pixel of a PNG is one of the icon's own colours, and the SVG
// draws the pixels as squares with crisp edges.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "res/app_icon.h"

namespace {

bool Fail(const QString& message) {
  std::fprintf(stderr, "tessaly-make-icons: %s\n", message.toLocal8Bit().constData());
  return false;
}

bool MakeFolder(const QString& path) {
  return QDir().mkpath(path) || Fail(QStringLiteral("cannot make the folder %1").arg(path));
}

// The icon's colours, taken from its picture: the tile's rim, its face, a
// lit cell and a bar's top.
struct IconColours {
  QRgb rim, face, cell, top;
};

IconColours ColoursOf(const QImage& icon) {
  return {icon.pixel(24, 2), icon.pixel(24, 6), icon.pixel(8, 37), icon.pixel(8, 30)};
}

// Cells lit in each of the six bars, of eight.
constexpr int kBarCells[6] = {3, 6, 8, 5, 7, 4};

// Whether pixel (x, y) lies in the square [a, b) x [a, b) with corners
// rounded to radius r.
bool InRoundedSquare(int x, int y, int a, int b, int r) {
  if (x < a || y < a || x >= b || y >= b) return false;
  const double px = x + 0.5;
  const double py = y + 0.5;
  const double cx = px < a + r ? a + r : (px > b - r ? b - r : px);
  const double cy = py < a + r ? a + r : (py > b - r ? b - r : py);
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= static_cast<double>(r) * r;
}

QImage DrawForSize(const IconColours& colours, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(0);
  const int unit = std::max(1, (size + 12) / 24);  // 2 at 48: margin, rim
  const int margin = unit;
  const int rim = unit;
  const int radius = std::max(1, size * 4 / 48);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (InRoundedSquare(x, y, margin + rim, size - margin - rim, std::max(0, radius - rim))) {
        image.setPixel(x, y, colours.face);
      } else if (InRoundedSquare(x, y, margin, size - margin, radius)) {
        image.setPixel(x, y, colours.rim);
      }
    }

  // The bars inside the face, centred; below 32 pixels there is no room for
  // gaps between a bar's cells, and the bars are solid.
  const int inner = size - 2 * (margin + rim);
  const int padding = size < 24 ? 0 : std::max(1, size * 2 / 48);
  const int gap = std::max(1, size / 48);
  const int cellWidth = std::max(1, (inner - 2 * padding - 5 * gap) / 6);
  const bool solid = size < 32;
  const int rowGap = solid ? 0 : gap;
  const int rows = solid ? inner - 2 * padding : 8;
  const int cellHeight =
      solid ? 1 : std::max(1, std::min((inner - 2 * padding - 7 * rowGap) / 8, (cellWidth * 3 + 2) / 4));
  const int gridWidth = 6 * cellWidth + 5 * gap;
  const int gridHeight = rows * cellHeight + (rows - 1) * rowGap;
  const int left = margin + rim + (inner - gridWidth) / 2;
  const int bottom = margin + rim + (inner + gridHeight) / 2;  // one past the lowest row
  const int topRows = solid ? std::max(1, rows / 6) : 1;         // the orange cap
  for (int bar = 0; bar < 6; ++bar) {
    const int lit = solid ? std::max(topRows + 1, (kBarCells[bar] * rows + 4) / 8) : kBarCells[bar];
    const int x0 = left + bar * (cellWidth + gap);
    for (int row = 0; row < lit; ++row) {
      const int y1 = bottom - row * (cellHeight + rowGap);
      const QRgb colour = row >= lit - topRows ? colours.top : colours.cell;
      for (int y = y1 - cellHeight; y < y1; ++y)
        for (int x = x0; x < x0 + cellWidth; ++x) image.setPixel(x, y, colour);
    }
  }
  return image;
}

bool WritePng(const QImage& icon, const QString& outDir, const QString& name, int size) {
  const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir, QString::number(size));
  if (!MakeFolder(folder)) return false;
  const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
  const QImage picture = size % kAppIconSize == 0
                             ? icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             : DrawForSize(ColoursOf(icon), size);
  return picture.save(path, "PNG") || Fail(QStringLiteral("cannot write %1").arg(path));
}

// One rectangle for each run of equal pixels along a row, which keeps the
// file small; the canvas is the icon's 48 x 48 pixels.
std::string SvgOf(const std::vector<std::uint32_t>& argb) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(kAppIconSize) + "\" height=\"" + std::to_string(kAppIconSize) +
                    "\" viewBox=\"0 0 " + std::to_string(kAppIconSize) + " " + std::to_string(kAppIconSize) +
                    "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < kAppIconSize; ++y) {
    int x = 0;
    while (x < kAppIconSize) {
      const std::uint32_t pixel = argb[static_cast<std::size_t>(y * kAppIconSize + x)];
      int end = x + 1;
      while (end < kAppIconSize && argb[static_cast<std::size_t>(y * kAppIconSize + end)] == pixel) ++end;
      if (pixel >> 24 != 0) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(pixel & 0xFFFFFFu));
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(end - x) + "\" height=\"1\" fill=\"" + colour + "\"/>\n";
      }
      x = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}

bool WriteSvg(const std::vector<std::uint32_t>& argb, const QString& outDir, const QString& name) {
  const QString folder = outDir + QStringLiteral("/scalable/apps");
  if (!MakeFolder(folder)) return false;
  const QString path = QStringLiteral("%1/%2.svg").arg(folder, name);
  const std::string svg = SvgOf(argb);
  QFile file(path);
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(svg.data(), static_cast<qint64>(svg.size())) == static_cast<qint64>(svg.size()) &&
                       file.flush();
  return written || Fail(QStringLiteral("cannot write %1").arg(path));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tessaly-make-icons OUTDIR NAME SIZE...\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const std::vector<std::uint32_t> argb = AppIconArgb32();
  const QImage icon = QImage(reinterpret_cast<const uchar*>(argb.data()), kAppIconSize, kAppIconSize,
                             QImage::Format_ARGB32)
                          .copy();
  for (int i = 3; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || size < 1 || size > 1024) {
      std::fprintf(stderr, "tessaly-make-icons: not a size: %s\n", argv[i]);
      return 2;
    }
    if (!WritePng(icon, outDir, name, static_cast<int>(size))) return 1;
  }
  return WriteSvg(argb, outDir, name) ? 0 : 1;
}
