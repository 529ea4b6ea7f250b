// Fixed pixel geometry of the window-mode picture, shared by the meter and
// the intro, which builds its picture out of the same cells.
#pragma once

// A band's cells, bottom to top; the intro's picture has as many rows.
constexpr int kBandRows = 17;

constexpr int kCellLeft = 7;     // left edge of band 0
constexpr int kBandPitch = 18;   // 15 pixels of cell, 3 between bands
constexpr int kCellWidth = 15;
constexpr int kCellTop = 8;      // top of row 0
constexpr int kRowPitch = 6;     // 4 pixels of cell, 2 between rows
constexpr int kCellHeight = 4;
constexpr int kLabelTop = 114;   // top of the frequency labels' character cells
constexpr int kStripTop = 128;   // top of the status strip

constexpr int CellLeft(int band) { return kCellLeft + kBandPitch * band; }
constexpr int CellTop(int row) { return kCellTop + kRowPitch * row; }
