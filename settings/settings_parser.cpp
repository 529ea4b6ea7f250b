#include "settings/settings_parser.h"

#include <climits>
#include <string>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int* Slot(SettingsValues& values, int index) {
  int* slots[7] = {&values.xpos, &values.ypos, &values.top, &values.mode,
                   &values.mouse, &values.transparent, &values.color};
  return slots[index];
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
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int ParseSettings(LineReader& reader, SettingsValues& values) {
  values = SettingsValues{};
  std::string line;
  for (int index = 0; index < 7; ++index) {
    if (!reader.ReadLine(line)) continue;
    const std::string_view key = kSettingsKeys[index];
    const std::size_t at = line.find(key);
    if (at == std::string::npos) {
      values = SettingsValues{};
      return kSettingsKeyMissing;
    }
    if (std::optional<int> number = NumberAfter(std::string_view(line).substr(at + key.size())))
      *Slot(values, index) = *number;
  }
  return kSettingsAllFound;
}

void ValidateSettings(SettingsValues& values, Size screen, Size client) {
  const SettingsValues defaults;
  if (values.xpos >= screen.cx - 1 || values.xpos <= -client.cx) values.xpos = defaults.xpos;
  if (values.ypos >= screen.cy - 1 || values.ypos <= -client.cy) values.ypos = defaults.ypos;
  if (values.top != 0 && values.top != 1) values.top = defaults.top;
  if (values.mode < 1 || values.mode > 3) values.mode = defaults.mode;
  if (values.mouse != 0 && values.mouse != 1) values.mouse = defaults.mouse;
  if (values.transparent < 0 || values.transparent > 5) values.transparent = defaults.transparent;
  if (values.color < 1 || values.color > 5) values.color = defaults.color;
}
