/*
 * Reading opens, parses and then validates the file; writing formats the values and saves the
 * text. Whenever a read does not succeed, the values are back at their defaults.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cstdio>
#include <memory>

#include "settings/line_reader.h"
#include "settings/regular_file.h"
#include "settings/save_file.h"
#include "settings/settings_writer.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int ReadSettingsFile(const char* path, Size screen, Size client, Choices& values) {
  values = Choices{};
  FileDescriptor fd = OpenRegularFile(path, O_RDONLY);
  if (!fd.Valid()) return kSettingsCannotRead;
  FilePtr file(::fdopen(fd.Get(), "r"));
  if (!file) return kSettingsCannotRead;
  // Only now does file own the descriptor: released earlier it would leak if fdopen failed, and
  // kept it would be closed twice.
  fd.Release();
  LineReader reader(file.get());
  int result = ParseSettings(reader, values);
  // The parser takes a read error for the end of the file, so the difference is found here.
  if (reader.Failed()) {
    values = Choices{};
    return kSettingsCannotRead;
  }
  if (result == kSettingsAllFound) ValidateSettings(values, screen, client);
  return result;
}

int WriteSettingsFile(const char* path, const Choices& values) {
  return SaveTextFile(path, FormatSettings(values));
}
