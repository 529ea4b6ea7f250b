// Reading and checking the seven values of tessaly.ini, apart from the file
// and the window, so that the rules can be exercised on text.
#pragma once
#include <optional>
#include <string_view>

#include "platform/geometry.h"
#include "settings/line_reader.h"
#include "settings/choices.h"

inline constexpr int kSettingsAllFound = 0;
inline constexpr int kSettingsCannotRead = 1;
inline constexpr int kSettingsKeyMissing = 2;

// The decimal integer right behind a key: white space skipped, then an
// optional sign and digits. Nothing when there are no digits. A number too
// large for an int saturates, which every range check then rejects.
std::optional<int> NumberAfter(std::string_view text);

// Reads one line per key in order. A line that lacks its key stops the read:
// every value is then the default and the result kSettingsKeyMissing. At the
// end of the input the remaining values keep their defaults. The values are
// not range-checked here.
int ParseSettings(LineReader& reader, Choices& values);

// Replaces each value outside its accepted range by its default. The position
// is checked against the primary screen and the window's client area.
void ValidateSettings(Choices& values, Size screen, Size client);
