// Fuzzes the settings reader. The first 8 bytes of an input are the primary
// screen's and the client area's width and height (16 bits each, little
// endian); the rest is the content of tessaly.ini. Each input is read twice,
// from memory (ParseSettings + ValidateSettings) and as a file
// (ReadSettingsFile), and both results are held against a model of the rules
// written independently of the reader: a text-mode read (CR LF becomes LF)
// in pieces of at most 1023 characters, the key searched anywhere in its
// piece, then strtoll for the number.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "settings/line_reader.h"
#include "settings/settings_file.h"
#include "settings/settings_parser.h"
#include "settings/choices.h"

namespace {

[[noreturn]] void Fail(const char* what, const Choices& got, const Choices& want) {
  std::fprintf(stderr, "settings fuzzer: %s\n  got  %d %d %d %d %d %d %d\n  want %d %d %d %d %d %d %d\n", what, got.windowX,
               got.windowY, got.topmost, static_cast<int>(got.displayMode), got.clickThrough, static_cast<int>(got.transparency),
               got.colorScheme, want.windowX, want.windowY, want.topmost, static_cast<int>(want.displayMode),
               want.clickThrough, static_cast<int>(want.transparency), want.colorScheme);
  std::abort();
}

void Require(bool condition, const char* what, const Choices& values) {
  if (!condition) Fail(what, values, Choices{});
}

// ---- The model. ----

struct Model {
  int result = kSettingsAllFound;
  Choices values;
};

std::string TextMode(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text.push_back(raw[i]);
  }
  return text;
}

// fgets into a 1024-byte buffer: up to 1023 characters, through the first LF.
bool NextPiece(std::string_view text, std::size_t& pos, std::string& piece) {
  if (pos >= text.size()) return false;
  const std::size_t room = std::min<std::size_t>(1023, text.size() - pos);
  const std::size_t lf = text.substr(pos, room).find('\n');
  const std::size_t take = lf == std::string_view::npos ? room : lf + 1;
  piece.assign(text.substr(pos, take));
  pos += take;
  return true;
}

Model ModelOf(std::string_view raw, Size screen, Size client) {
  static const char* const keys[7] = {"xpos", "ypos", "top", "mode", "mouse", "transparent", "color"};
  Model model;
  const Choices d;
  // The numbers in the order of the lines, from the defaults.
  int n[7] = {d.windowX,      d.windowY, d.topmost, static_cast<int>(d.displayMode), d.clickThrough,
              static_cast<int>(d.transparency), d.colorScheme};
  const std::string text = TextMode(raw);
  std::size_t pos = 0;
  std::string piece;
  for (int k = 0; k < 7; ++k) {
    if (!NextPiece(text, pos, piece)) continue;
    const std::size_t at = piece.find(keys[k]);
    if (at == std::string::npos) return Model{kSettingsKeyMissing, Choices{}};
    // strtoll stops at a NUL; so does the reader, which takes no NUL for a digit.
    const char* start = piece.c_str() + at + std::strlen(keys[k]);
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start) continue;
    n[k] = static_cast<int>(number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : number);
  }
  if (!(n[0] > -client.cx && n[0] < screen.cx - 1)) n[0] = d.windowX;
  if (!(n[1] > -client.cy && n[1] < screen.cy - 1)) n[1] = d.windowY;
  if (n[2] != 0 && n[2] != 1) n[2] = d.topmost;
  if (n[3] != 1 && n[3] != 2 && n[3] != 3) n[3] = static_cast<int>(d.displayMode);
  if (n[4] != 0 && n[4] != 1) n[4] = d.clickThrough;
  if (!(n[5] >= 0 && n[5] <= 5)) n[5] = static_cast<int>(d.transparency);
  if (!(n[6] >= 1 && n[6] <= 5)) n[6] = d.colorScheme;
  model.values = Choices{n[0], n[1], n[2], static_cast<DisplayMode>(n[3]), n[4], static_cast<TransparencyLevel>(n[5]), n[6]};
  return model;
}

// ---- The checks. ----

// What every result must satisfy, whatever the input.
void CheckRanges(int result, const Choices& v, Size screen, Size client) {
  Require(result == kSettingsAllFound || result == kSettingsKeyMissing || result == kSettingsCannotRead,
          "result is not 0, 1 or 2", v);
  const Choices d;
  if (result != kSettingsAllFound) {
    Require(v == d, "not every value is its default after a failed read", v);
    return;
  }
  Require((v.windowX > -client.cx && v.windowX < screen.cx - 1) || v.windowX == d.windowX, "xpos off the screen", v);
  Require((v.windowY > -client.cy && v.windowY < screen.cy - 1) || v.windowY == d.windowY, "ypos off the screen", v);
  Require(v.topmost == 0 || v.topmost == 1, "top out of range", v);
  Require(static_cast<int>(v.displayMode) >= 1 && static_cast<int>(v.displayMode) <= 3, "mode out of range", v);
  Require(v.clickThrough == 0 || v.clickThrough == 1, "mouse out of range", v);
  Require(static_cast<int>(v.transparency) >= 0 && static_cast<int>(v.transparency) <= 5, "transparent out of range", v);
  Require(v.colorScheme >= 1 && v.colorScheme <= 5, "color out of range", v);
}

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// One file in memory, reopened by its /proc name for every input.
const std::string& MemoryFilePath() {
  static const std::string path = [] {
    const int fd = ::memfd_create("tessaly.ini", MFD_CLOEXEC);
    if (fd < 0) {
      std::perror("settings fuzzer: memfd_create");
      std::abort();
    }
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

void PutInFile(std::string_view text) {
  const std::string& path = MemoryFilePath();
  const int fd = std::atoi(path.c_str() + std::strlen("/proc/self/fd/"));
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    std::perror("settings fuzzer: writing the file");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const Size screen{Le16(data), Le16(data + 2)};
  const Size client{Le16(data + 4), Le16(data + 6)};
  const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
  const Model model = ModelOf(text, screen, client);

  Choices inMemory;
  LineReader reader(text);
  const int memoryResult = ParseSettings(reader, inMemory);
  if (memoryResult == kSettingsAllFound) ValidateSettings(inMemory, screen, client);
  CheckRanges(memoryResult, inMemory, screen, client);
  if (memoryResult != model.result) Fail("result from memory differs from the model", inMemory, model.values);
  if (!(inMemory == model.values)) Fail("values from memory differ from the model", inMemory, model.values);

  PutInFile(text);
  Choices fromFile{1, 2, 3, DisplayMode{4}, 5, TransparencyLevel{6}, 7};  // the reader must overwrite all of them
  const int fileResult = ReadSettingsFile(MemoryFilePath().c_str(), screen, client, fromFile);
  CheckRanges(fileResult, fromFile, screen, client);
  if (fileResult != model.result) Fail("result from the file differs from the model", fromFile, model.values);
  if (!(fromFile == model.values)) Fail("values from the file differ from the model", fromFile, model.values);
  return 0;
}
