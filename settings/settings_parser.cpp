/*
 * Turns the first seven lines of the settings into Choices by position: each line must contain the
 * key that kSettingsKeys has at its index, and NumberAfter reads the number behind it.
 * ParseSettings stores the numbers unchecked, so ValidateSettings has to run afterwards to bring
 * them into range. A missing key discards everything read so far, while a key without a number
 * costs only that one value.
 */
#include "settings/settings_parser.h"

#include <climits>
#include <string>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of line index, as it stands in the file: not range-checked yet.
void Store(Choices& values, int index, int number) {
  switch (index) {
    case 0: values.windowX = number; break;
    case 1: values.windowY = number; break;
    case 2: values.topmost = number; break;
    case 3: values.displayMode = static_cast<DisplayMode>(number); break;
    case 4: values.clickThrough = number; break;
    case 5: values.transparency = static_cast<TransparencyLevel>(number); break;
    default: values.colorScheme = number; break;
  }
}

}  // namespace

std::optional<int> NumberAfter(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
  long long magnitude = 0;
  // The limit is 2147483648 for a negative number and 2147483647 otherwise, so INT_MIN can be read
  // too.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Clamping at each digit keeps magnitude from overflowing however long the number is:
    // 99999999999 gives 2147483647.
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int ParseSettings(LineReader& reader, Choices& values) {
  values = Choices{};
  std::string line;
  for (int index = 0; index < 7; ++index) {
    // A file that ends early is no error: the values of the absent lines keep their defaults. An
    // empty line does count as a line and fails the key search below.
    if (!reader.ReadLine(line)) continue;
    const std::string_view key = kSettingsKeys[index];
    const std::size_t at = line.find(key);
    if (at == std::string::npos) {
      values = Choices{};
      return kSettingsKeyMissing;
    }
    // With " 12px" after the key this stores 12; with "=12" it finds no number and the default
    // stays.
    if (std::optional<int> number = NumberAfter(std::string_view(line).substr(at + key.size())))
      Store(values, index, *number);
  }
  return kSettingsAllFound;
}

void ValidateSettings(Choices& values, Size screen, Size client) {
  const Choices defaults;
  // Keeps a part of the window on the screen. With a screen 1920 wide and a client 300 wide, -299
  // to 1918 are kept, while -300 and 1919 go back to 50.
  if (values.windowX >= screen.cx - 1 || values.windowX <= -client.cx) values.windowX = defaults.windowX;
  if (values.windowY >= screen.cy - 1 || values.windowY <= -client.cy) values.windowY = defaults.windowY;
  if (values.topmost != 0 && values.topmost != 1) values.topmost = defaults.topmost;
  const int mode = static_cast<int>(values.displayMode);
  if (mode < 1 || mode > 3) values.displayMode = defaults.displayMode;
  if (values.clickThrough != 0 && values.clickThrough != 1) values.clickThrough = defaults.clickThrough;
  const int level = static_cast<int>(values.transparency);
  if (level < 0 || level > 5) values.transparency = defaults.transparency;
  if (values.colorScheme < 1 || values.colorScheme > 5) values.colorScheme = defaults.colorScheme;
}
