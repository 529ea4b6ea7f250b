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
constexpr const char* kDigit1[] = {"....m", "....m", "....m", "....m", "....m", "....m", "....m"};
constexpr const char* kDigit2[] = {"mmmmm", "....m", "....m", "mmmmm", "m....", "m....", "mmmmm"};
constexpr const char* kDigit3[] = {"mmmmm", "....m", "....m", "mmmmm", "....m", "....m", "mmmmm"};
constexpr const char* kDigit4[] = {"m...m", "m...m", "m...m", "mmmmm", "....m", "....m", "....m"};
constexpr const char* kDigit5[] = {"mmmmm", "m....", "m....", "mmmmm", "....m", "....m", "mmmmm"};
constexpr const char* kDigit6[] = {"mmmmm", "m....", "m....", "mmmmm", "m...m", "m...m", "mmmmm"};
constexpr const char* kDigit7[] = {"mmmmm", "....m", "....m", "....m", "....m", "....m", "....m"};
constexpr const char* kDigit8[] = {"mmmmm", "m...m", "m...m", "mmmmm", "m...m", "m...m", "mmmmm"};
constexpr const char* kDigit9[] = {"mmmmm", "m...m", "m...m", "mmmmm", "....m", "....m", "mmmmm"};

constexpr BitmapArt kArt[] = {
    {IDB_155, kMagenta, kReadoutFrameRows},
    {156, kMagenta, kDigit0},
    {157, kMagenta, kDigit9},
    {158, kMagenta, kDigit1},
    {159, kMagenta, kDigit2},
    {160, kMagenta, kDigit3},
    {161, kMagenta, kDigit4},
    {162, kMagenta, kDigit5},
    {163, kMagenta, kDigit7},
    {164, kMagenta, kDigit8},
    {165, kMagenta, kDigit6},
};

}  // namespace

std::span<const BitmapArt> CycleTimeArt() { return kArt; }
