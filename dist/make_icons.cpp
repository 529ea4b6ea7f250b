// Build-time tool: writes the application icon into a hicolor icon theme
// folder, as PNG at each size given and as SVG for the scalable size.
//
//   tessaly-make-icons OUTDIR NAME SIZE...
//
// makes OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE and
// OUTDIR/scalable/apps/NAME.svg. The icon is pixel art, so it is scaled by
// nearest neighbour: every pixel of a PNG is one of the icon's own colours,
// and the SVG draws the pixels as squares with crisp edges.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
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

bool WritePng(const QImage& icon, const QString& outDir, const QString& name, int size) {
  const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir, QString::number(size));
  if (!MakeFolder(folder)) return false;
  const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
  const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return scaled.save(path, "PNG") || Fail(QStringLiteral("cannot write %1").arg(path));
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
