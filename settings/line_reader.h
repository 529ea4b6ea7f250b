// Reads a settings file line by line the way a text-mode read into a
// 1024-byte buffer does: CR LF counts as one line end, a lone LF is accepted,
// and a read takes at most 1023 characters with the line end counted as one:
// a line of 1023 characters or more before its end is cut after 1023, and the
// rest (perhaps only the line end) comes back as the next line.
#pragma once
#include <cstdio>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxLineChars = 1023;

class LineReader {
 public:
  // Reads from an open file, which the caller owns and closes.
  explicit LineReader(std::FILE* file) : file_(file) {}
  // Reads from text in memory, which must outlive the reader.
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line without its line end; false when nothing is left to read.
  bool ReadLine(std::string& line);
  // Whether reading stopped on an error rather than at the end of the input.
  bool Failed() const { return file_ != nullptr && std::ferror(file_) != 0; }

 private:
  int Get();
  void Unget(int c);

  std::FILE* file_ = nullptr;
  std::string_view text_;
  std::size_t pos_ = 0;
};
