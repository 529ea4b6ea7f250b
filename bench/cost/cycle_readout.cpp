// Reads the cycle-time readout (the three digits of the status strip) off a
// screenshot, with the program's own digit bitmaps, so that the measurement
// sees what the user sees.
//
//   cycle_readout < PPM
//
// PPM is a binary 8-bit picture (what `import ... ppm:-` writes). Prints
// "readout NNN" for the first readout found, top to bottom, or "readout none"
// when there is none (full screen, the intro); exits 0 then, 2 on a picture it
// cannot read.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "res/bitmaps.h"
#include "res/resource_ids.h"

namespace {

// The frame's and digits' only ink colour.
constexpr COLORREF kInk = MakeColor(0xFF, 0x00, 0xFF);

// Bitmap ids of the digits 0 to 9; their ids do not follow digit order.
constexpr int kDigitIds[10] = {156, 158, 159, 160, 161, 162, 165, 163, 164, 157};

// Where the three digits sit inside the readout's frame.
constexpr int kDigitTop = 3;
constexpr int kDigitLeft[3] = {3, 9, 15};

Bitmap Resource(int id) {
  Bitmap b;
  if (!LoadResourceBitmap(id, b)) {
    std::fprintf(stderr, "cycle_readout: no bitmap %d in the program's resources\n", id);
    std::exit(2);
  }
  return b;
}

// The ink of a bitmap (the frame, a digit) at (x, y) of the screen, and only
// there: the pixels between the strokes may show anything.
bool InkAt(const Bitmap& screen, int x, int y, const Bitmap& art, bool blankToo) {
  for (int j = 0; j < art.Height(); ++j)
    for (int i = 0; i < art.Width(); ++i) {
      const bool ink = art.Pixel(i, j) == kInk;
      const bool shown = screen.Pixel(x + i, y + j) == kInk;
      if (ink ? !shown : (blankToo && shown)) return false;
    }
  return true;
}

std::optional<int> ReadDigit(const Bitmap& screen, int x, int y, const Bitmap (&digits)[10]) {
  for (int d = 0; d < 10; ++d)
    if (InkAt(screen, x, y, digits[d], true)) return d;
  return std::nullopt;
}

std::optional<int> FindReadout(const Bitmap& screen) {
  const Bitmap frame = Resource(IDB_CYCLE_TIME_FRAME);
  Bitmap digits[10];
  for (int d = 0; d < 10; ++d) digits[d] = Resource(kDigitIds[d]);
  for (int y = 0; y + frame.Height() <= screen.Height(); ++y)
    for (int x = 0; x + frame.Width() <= screen.Width(); ++x) {
      if (screen.Pixel(x, y) != kInk || !InkAt(screen, x, y, frame, false)) continue;
      int value = 0;
      bool all = true;
      for (int left : kDigitLeft) {
        const std::optional<int> d = ReadDigit(screen, x + left, y + kDigitTop, digits);
        if (!d) {
          all = false;
          break;
        }
        value = value * 10 + *d;
      }
      if (all) return value;
    }
  return std::nullopt;
}

// The next header field of a PPM, skipping blanks and comments.
bool Field(const std::string& data, std::size_t& pos, long& value) {
  while (pos < data.size()) {
    if (data[pos] == '#') {
      while (pos < data.size() && data[pos] != '\n') ++pos;
    } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
      ++pos;
    } else {
      break;
    }
  }
  const std::size_t start = pos;
  value = 0;
  while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9' && value < 1000000)
    value = value * 10 + (data[pos++] - '0');
  return pos > start;
}

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: cycle_readout < PPM\n");
    return 2;
  }
  std::cin.unsetf(std::ios::skipws);
  const std::string data{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::size_t pos = 2;
  long width = 0, height = 0, depth = 0;
  if (data.compare(0, 2, "P6") != 0 || !Field(data, pos, width) || !Field(data, pos, height) ||
      !Field(data, pos, depth) || depth != 255 || width <= 0 || height <= 0 || pos >= data.size() ||
      data.size() - pos - 1 < static_cast<std::size_t>(width) * height * 3) {
    std::fprintf(stderr, "cycle_readout: not an 8-bit binary PPM of the size it claims (%zu bytes)\n", data.size());
    return 2;
  }
  Bitmap screen(static_cast<int>(width), static_cast<int>(height));
  std::memcpy(screen.Data(), data.data() + pos + 1, static_cast<std::size_t>(width) * height * 3);
  if (const std::optional<int> value = FindReadout(screen))
    std::printf("readout %03d\n", *value);
  else
    std::printf("readout none\n");
  return 0;
}
