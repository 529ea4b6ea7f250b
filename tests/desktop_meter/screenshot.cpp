/*
 * Captures the root window by running ImageMagick's import and decoding the PPM it writes to a
 * pipe. TakeScreenshot gathers the whole output first, then ParsePpm checks the header and size
 * before it touches the bitmap, so a failed capture leaves the caller's bitmap as it was.
 */
#include "tests/desktop_meter/screenshot.h"

#include <cctype>
#include <cstdio>


namespace {

// The next number of a PPM header, skipping white space and comments.
bool ReadHeaderNumber(const std::string& text, std::size_t& at, int& value) {
  for (;;) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '#') {
      while (at < text.size() && text[at] != '\n') ++at;
      continue;
    }
    break;
  }
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  long long v = 0;
  // Stops once v reaches 100000, so the result is at most 999999 and fits an int.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && v < 100000)
    v = v * 10 + (text[at++] - '0');
  value = static_cast<int>(v);
  return true;
}

}  // namespace

bool ParsePpm(const std::string& text, Bitmap& out) {
  if (text.size() < 2 || text[0] != 'P' || text[1] != '6') return false;
  std::size_t at = 2;
  int width, height, maxValue;
  if (!ReadHeaderNumber(text, at, width) || !ReadHeaderNumber(text, at, height) ||
      !ReadHeaderNumber(text, at, maxValue) || maxValue != 255 || width <= 0 || height <= 0)
    return false;
  ++at;  // the single white space after the header
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  // Three bytes a pixel: a 2 x 2 picture needs 12 after the header. Bytes beyond that are ignored.
  if (text.size() < at + bytes) return false;
  out.Create(width, height);
  const auto* pixels = reinterpret_cast<const unsigned char*>(text.data() + at);
  for (std::size_t i = 0; i < bytes; ++i) out.Data()[i] = pixels[i];
  return true;
}

bool TakeScreenshot(Bitmap& out, std::string& error) {
  std::string ppm;
  FILE* pipe = popen("import -silent -window root -depth 8 ppm:- 2>/dev/null", "r");
  if (pipe == nullptr) {
    error = "cannot run import";
    return false;
  }
  char buffer[1 << 16];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) ppm.append(buffer, n);
  // pclose comes first so that the child is reaped even when the picture is then rejected.
  if (pclose(pipe) != 0 || !ParsePpm(ppm, out)) {
    error = "import gave no screenshot (ImageMagick missing, or no display)";
    return false;
  }
  return true;
}
