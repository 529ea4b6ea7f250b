#include "res/bitmap_art.h"
#include "res/resource_ids.h"

// The activity indicator, 12 x 13 each: a triangle that fades from white to
// dark gray over the cycle, and the square shown during silence.

namespace {

constexpr COLORREF kWhite = Rgb(0xFFFFFF);

constexpr ArtColor kInk143[] = {{'.', 0}, {'w', kWhite}, {'#', Rgb(0xFFFFFF)}};
constexpr ArtColor kInk144[] = {{'.', 0}, {'w', kWhite}, {'#', Rgb(0xE0E0E0)}};
constexpr ArtColor kInk145[] = {{'.', 0}, {'w', kWhite}, {'#', Rgb(0xC0C0C0)}};
constexpr ArtColor kInk146[] = {{'.', 0}, {'w', kWhite}, {'#', Rgb(0x999999)}};
constexpr ArtColor kInk147[] = {{'.', 0}, {'w', kWhite}, {'#', Rgb(0x707070)}};
constexpr ArtColor kInk148[] = {{'.', 0}, {'w', kWhite}, {'#', Rgb(0x4D4D4D)}};
constexpr ArtColor kSquareColors[] = {{'.', 0}, {'w', kWhite}};

// Activity: a triangle pointing right, in the ink colour of each bitmap.
constexpr const char* kTriangleRows[] = {
    "wwwwwwwwwwww",
    "w..........w",
    "w...#......w",
    "w...##.....w",
    "w...###....w",
    "w...####...w",
    "w...#####..w",
    "w...####...w",
    "w...###....w",
    "w...##.....w",
    "w...#......w",
    "w..........w",
    "wwwwwwwwwwww",
};

// Silence: a square.
constexpr const char* kSquareRows[] = {
    "wwwwwwwwwwww",
    "w..........w",
    "w..........w",
    "w..wwwwww..w",
    "w..wwwwww..w",
    "w..wwwwww..w",
    "w..wwwwww..w",
    "w..wwwwww..w",
    "w..wwwwww..w",
    "w..wwwwww..w",
    "w..........w",
    "w..........w",
    "wwwwwwwwwwww",
};

constexpr BitmapArt kArt[] = {
    {IDB_ACTIVITY_BRIGHTEST, kInk143, kTriangleRows},
    {IDB_ACTIVITY_BRIGHTEST + 1, kInk144, kTriangleRows},
    {IDB_ACTIVITY_BRIGHTEST + 2, kInk145, kTriangleRows},
    {IDB_ACTIVITY_BRIGHTEST + 3, kInk146, kTriangleRows},
    {IDB_ACTIVITY_BRIGHTEST + 4, kInk147, kTriangleRows},
    {IDB_ACTIVITY_BRIGHTEST + 5, kInk148, kTriangleRows},
    {IDB_SILENCE, kSquareColors, kSquareRows},
};

}  // namespace

std::span<const BitmapArt> IndicatorArt() { return kArt; }
