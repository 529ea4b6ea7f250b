/*
 * Pairs the settings keys with their values by index and appends the fixed comment lines, giving
 * the file's whole text.
 */
#include "settings/settings_writer.h"

std::string FormatSettings(const Choices& values) {
  // Must keep the order of kSettingsKeys: 50 in slot 0 becomes "xpos 50".
  const int numbers[7] = {values.windowX,      values.windowY,
                          values.topmost,      static_cast<int>(values.displayMode),
                          values.clickThrough, static_cast<int>(values.transparency),
                          values.colorScheme};
  std::string text;
  for (int i = 0; i < 7; ++i) {
    text += kSettingsKeys[i];
    text += ' ';
    text += std::to_string(numbers[i]);
    text += '\n';
  }
  text += '\n';
  text += kSettingsComment1;
  text += '\n';
  text += kSettingsComment2;
  text += '\n';
  return text;
}
