/*
 * Cuts a file or a text in memory into lines; Get and Unget hide from ReadLine which of the two it
 * reads.
 */
#include "settings/line_reader.h"

int LineReader::Get() {
  if (file_ != nullptr) return std::fgetc(file_);
  if (pos_ >= text_.size()) return EOF;
  // The cast keeps a byte 0xFF from looking like EOF.
  return static_cast<unsigned char>(text_[pos_++]);
}

void LineReader::Unget(int c) {
  if (c == EOF) return;
  if (file_ != nullptr) {
    std::ungetc(c, file_);
  } else {
    --pos_;
  }
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  bool readAny = false;
  while (line.size() < kMaxLineChars) {
    int c = Get();
    if (c == EOF) break;
    readAny = true;
    if (c == '\r') {
      int next = Get();
      if (next == '\n') return true;
      // A lone CR stays in the line as an ordinary character.
      Unget(next);
    } else if (c == '\n') {
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  return readAny;
}
