// The settings file as a whole: its name, reading it into the seven values
// and writing them back. No window here: the caller supplies the sizes that
// the position is checked against and applies the values itself.
#pragma once
#include "platform/geometry.h"
#include "settings/settings_parser.h"
#include "settings/choices.h"

// Kept in the working directory, which is how the user chooses where it lives.
inline constexpr const char* kSettingsFileName = "tessaly.ini";

// Reads path into values and checks them against the screen and the window's
// client size. kSettingsAllFound, kSettingsKeyMissing (all values defaults),
// or kSettingsCannotRead (no file, an unreadable one, or something other than
// a regular file: all values defaults).
int ReadSettingsFile(const char* path, Size screen, Size client, Choices& values);
// Writes the ten lines (see SaveTextFile for how); 0 on success, -1 when the
// file cannot be written, with the old file left as it was.
int WriteSettingsFile(const char* path, const Choices& values);
