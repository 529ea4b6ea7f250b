// Judges a screenshot of the private display against the pictures the meter
// should show with the display test's tone, built by
// tests/support/expected_picture.h like the unit tests' pictures, so that the display test
// needs no second copy of them.
//
//   meter_picture_check window|full-screen WIDTH HEIGHT < RGB
//
// RGB is the screenshot as 8-bit red, green, blue, rows top to bottom. Prints
// the window's top-left corner ("origin X Y", or "origin none"; found in
// window mode only) and then what
// differs, nothing when all agrees; exits 0 when all agrees, 1 otherwise, 2
// on bad use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "res/bitmaps.h"
#include "tests/support/expected_picture.h"

namespace {

// A sine of peak 7000 on bin 8 (512 Hz): band 7 reads 7000 x 0.2810639 / 100
// = 19.7 and shows 17 cells, its neighbours (bins 7 and 9) read half the
// cosine term, 7000 x 0.3228573 / 2 / 100 = 11.3, and show 11.
constexpr int kShown[16] = {0, 0, 0, 0, 0, 0, 11, 17, 11, 0, 0, 0, 0, 0, 0, 0};

// Scheme 2 ("color 2" in the settings file): green bars, orange top zone.
constexpr MeterColors kGreenScheme{0x33CC66, 0x0066FF, 0x1E1E1E};

// The rig's screen is 1280 x 800: left 6 x 1280 / 299 = 25, band gap
// 3 x 1280 / 299 = 12, width 15 x 1280 / 299 = 64, cell gap 2 x 64 / 15 = 8,
// cell height 4 x 64 / 15 = 17, top (800 - 18 x 25) / 2 = 175.
constexpr FullScreenLayout kScreenLayout{25, 12, 64, 8, 17, 175};

Bitmap Resource(int id) {
  Bitmap b;
  LoadResourceBitmap(id, b);
  return b;
}

bool ShowsAt(const Bitmap& screen, Point at, const Bitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (screen.Pixel(at.x + x, at.y + y) != bitmap.Pixel(x, y)) return false;
  return true;
}

// The window's top-left corner, found through the title of its strip, which
// the meter draws at (7, 128).
std::optional<Point> FindWindow(const Bitmap& screen) {
  const Bitmap title = Resource(141);
  for (int y = 0; y + title.Height() <= screen.Height(); ++y)
    for (int x = 0; x + title.Width() <= screen.Width(); ++x)
      if (screen.Pixel(x, y) == title.Pixel(0, 0) && ShowsAt(screen, {x, y}, title)) return Point{x - 7, y - 128};
  return std::nullopt;
}

// Everything of a window-mode frame but the parts that change by themselves:
// the cycle-time digits (any digit) and the activity indicator (any triangle).
std::string WindowMismatch(const Bitmap& screen, Point origin) {
  Bitmap expected = ExpectedWindowPicture(kShown, 1, kGreenScheme);
  const std::pair<int, Point> fixed[] = {{141, {7, 128}},   {140, {265, 128}}, {142, {210, 128}},
                                         {152, {180, 128}}, {149, {120, 128}}, {168, {150, 128}}};
  for (auto [id, at] : fixed) PaintResourceAt(expected, id, at);
  const std::string cells = FirstDifference(screen, origin, expected, Rect{0, 0, 300, 128});
  if (!cells.empty()) return "meter: " + cells;
  const std::string strip = FirstDifference(screen, origin, expected, Rect{0, 128, 106, 141});
  if (!strip.empty()) return "title: " + strip;
  const std::string icons = FirstDifference(screen, origin, expected, Rect{120, 128, 238, 141});
  if (!icons.empty()) return "icons: " + icons;
  const std::string tag = FirstDifference(screen, origin, expected, Rect{265, 128, 292, 141});
  if (!tag.empty()) return "tag: " + tag;

  const Point at{origin.x, origin.y};
  bool triangle = false;
  for (int id : {143, 144, 145, 146, 147, 148}) triangle = triangle || ShowsAt(screen, {at.x + 106, at.y + 128}, Resource(id));
  if (!triangle) return "the activity indicator shows no triangle while the tone plays";
  const int digitIds[10] = {156, 158, 159, 160, 161, 162, 165, 163, 164, 157};
  for (int x : {243, 249, 255}) {
    bool digit = false;
    for (int id : digitIds) digit = digit || ShowsAt(screen, {at.x + x, at.y + 131}, Resource(id));
    if (!digit) return "no digit at x = " + std::to_string(x);
  }
  const Bitmap frame = Resource(155);
  for (int x = 0; x < frame.Width(); ++x)
    if (screen.Pixel(at.x + 240 + x, at.y + 128) != frame.Pixel(x, 0)) return "the readout's frame is missing";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "window") != 0 && std::strcmp(argv[1], "full-screen") != 0)) {
    std::fprintf(stderr, "usage: meter_picture_check window|full-screen WIDTH HEIGHT < RGB\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  std::cin.unsetf(std::ios::skipws);
  const std::string rgb{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    std::fprintf(stderr, "meter_picture_check: %zu bytes for %d x %d pixels\n", rgb.size(), width, height);
    return 2;
  }
  Bitmap screen(width, height);
  std::memcpy(screen.Data(), rgb.data(), rgb.size());

  std::string complaint;
  std::optional<Point> origin;
  if (std::strcmp(argv[1], "window") == 0) {
    origin = FindWindow(screen);
    complaint = origin ? WindowMismatch(screen, *origin) : "no window with the strip's title on the screen";
  } else {
    complaint = FullScreenMismatch(screen, kScreenLayout, 1, kShown, kGreenScheme);
  }
  if (origin)
    std::printf("origin %d %d\n%s\n", origin->x, origin->y, complaint.c_str());
  else
    std::printf("origin none\n%s\n", complaint.c_str());
  return complaint.empty() ? 0 : 1;
}
