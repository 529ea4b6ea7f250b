// The part of the window's picture that is not the key colour: the shape a
// colour-keyed window keeps. Kept as runs row by row, so that a frame in which
// a few rows changed reads only those rows, and a frame whose bars moved but
// whose black area stayed the same sends the window system nothing.
#pragma once
#include <QImage>
#include <QRegion>
#include <QSize>
#include <vector>

#include "platform/qt/layered_frame.h"

class ColorKeyShape {
 public:
  // Reads the rows of picture (Format_RGB32) that changed since the last
  // update. Every row is read on the first update after Reset, and when the
  // picture's size or the key differs from the last update's. Returns true
  // when the shape changed, which the first update after Reset always does.
  bool Update(const QImage& picture, QRgb key, ChangedRows changed);
  // Every pixel of the picture that is not the key colour.
  QRegion Region() const;
  // Forgets the shape: the window has none in force.
  void Reset() { inForce_ = false; }
  bool InForce() const { return inForce_; }

 private:
  // Reads row y into runs_[y]; returns true when its runs changed.
  bool ReadRow(const QImage& picture, int y);

  bool inForce_ = false;
  QSize size_;
  QRgb key_ = 0;
  // Per row, the runs of other pixels as x pairs [begin, end), left to right.
  std::vector<std::vector<int>> runs_;
  std::vector<int> scratch_;
};
