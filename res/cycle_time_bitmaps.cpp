/*
 * Holds pixel drawings as text: each string is a row, each character a pixel, and kMagenta gives
 * the characters their colours. A kArt entry ties a resource id to that palette and one set of
 * rows, and CycleTimeArt hands out the whole table. The digit ids come through kDigitBitmapIds, so
 * their scrambled numbering stays out of the drawings.
 */
#include "res/bitmap_art.h"
#include "res/resource_ids.h"

// The cycle-time readout: its frame (23 x 13) and the ten digits (5 x 7), all
// in magenta. The digits' ids do not follow digit order: 157 is the nine and
// 163 to 165 are seven, eight and six.

namespace {

constexpr ArtColor kMagenta[] = {{'.', 0}, {'m', Rgb(0xFF00FF)}};

constexpr const char* kReadoutFrameRows[] = {
    "mmmmmmmmmmmmmmmmmmmmmmm",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "m.....................m",
    "mmmmmmmmmmmmmmmmmmmmmmm",
};

constexpr const char* kDigit0[] = {"mmmmm", "m...m", "m...m", "m...m", "m...m", "m...m", "mmmmm"};
// Only the last column is lit, yet each row keeps five characters, so the one is as wide as the
// other digits.
constexpr const char* kDigit1[] = {"....m", "....m", "....m", "....m", "....m", "....m", "....m"};
constexpr const char* kDigit2[] = {"mmmmm", "....m", "....m", "mmmmm", "m....", "m....", "mmmmm"};
constexpr const char* kDigit3[] = {"mmmmm", "....m", "....m", "mmmmm", "....m", "....m", "mmmmm"};
constexpr const char* kDigit4[] = {"m...m", "m...m", "m...m", "mmmmm", "....m", "....m", "....m"};
constexpr const char* kDigit5[] = {"mmmmm", "m....", "m....", "mmmmm", "....m", "....m", "mmmmm"};
constexpr const char* kDigit6[] = {"mmmmm", "m....", "m....", "mmmmm", "m...m", "m...m", "mmmmm"};
constexpr const char* kDigit7[] = {"mmmmm", "....m", "....m", "....m", "....m", "....m", "....m"};
constexpr const char* kDigit8[] = {"mmmmm", "m...m", "m...m", "mmmmm", "m...m", "m...m", "mmmmm"};
constexpr const char* kDigit9[] = {"mmmmm", "m...m", "m...m", "mmmmm", "....m", "....m", "mmmmm"};

// The index into kDigitBitmapIds is the digit itself and must match the number of the drawing.
// Entries run by ascending id: index 9 gives 157 and follows index 0 with 156, and index 6 comes
// last with 165.
constexpr BitmapArt kArt[] = {
    {IDB_CYCLE_TIME_FRAME, kMagenta, kReadoutFrameRows},
    {kDigitBitmapIds[0], kMagenta, kDigit0},
    {kDigitBitmapIds[9], kMagenta, kDigit9},
    {kDigitBitmapIds[1], kMagenta, kDigit1},
    {kDigitBitmapIds[2], kMagenta, kDigit2},
    {kDigitBitmapIds[3], kMagenta, kDigit3},
    {kDigitBitmapIds[4], kMagenta, kDigit4},
    {kDigitBitmapIds[5], kMagenta, kDigit5},
    {kDigitBitmapIds[7], kMagenta, kDigit7},
    {kDigitBitmapIds[8], kMagenta, kDigit8},
    {kDigitBitmapIds[6], kMagenta, kDigit6},
};

}  // namespace

std::span<const BitmapArt> CycleTimeArt() { return kArt; }
