/*
 * Draws the strip's icons as rows of characters and leaves the colours to separate palettes, so
 * that one drawing can serve two states. The letters stand for roles, not fixed colours: 'o' and
 * 'g' belong to one pair of palettes, '#' to the other pair, and '.' is the background in all
 * four. kArt joins an id, a palette and a drawing, and StatusIconArt returns the table. A new
 * character in a drawing needs an entry in each palette that kArt pairs with it.
 */
#include "res/bitmap_art.h"
#include "res/resource_ids.h"

// The icons of the status strip, 28 x 13 each, drawn in orange (the setting
// is active) or gray.

namespace {

// Written as red FF, green 66, blue 00. A COLORREF keeps red in its lowest byte, so the bare
// literal without Rgb would be a blue.
constexpr COLORREF kOrange = Rgb(0xFF6600);
constexpr COLORREF kGray = Rgb(0x808080);

// Only the topmost drawing uses both 'o' and 'g'; the three style drawings use 'o' alone and the
// fixed icon 'g' alone.
constexpr ArtColor kOrangeAndGray[] = {{'.', 0}, {'o', kOrange}, {'g', kGray}};
// Both letters give gray here, so kTopmostRows loses its orange without a second drawing: border,
// bar and window outline come out in one colour.
constexpr ArtColor kAllGray[] = {{'.', 0}, {'o', kGray}, {'g', kGray}};
// The two '#' palettes differ in the ink alone. kClickThroughRows is drawn with each of them, so a
// change to its shape shows in both states.
constexpr ArtColor kInkGray[] = {{'.', 0}, {'#', kGray}};
constexpr ArtColor kInkOrange[] = {{'.', 0}, {'#', kOrange}};

// Topmost: a window outline crossed by a pin bar. On in orange, off all gray.
constexpr const char* kTopmostRows[] = {
    "oooooooooooooooooooooooooooo",
    "o..........................o",
    "o.......gggggggggggg.......o",
    "o.......g..........g.......o",
    "o..oooooooooooooooooooooo..o",
    "o..oooooooooooooooooooooo..o",
    "o..oooooooooooooooooooooo..o",
    "o..oooooooooooooooooooooo..o",
    "o..oooooooooooooooooooooo..o",
    "o.......g..........g.......o",
    "o.......gggggggggggg.......o",
    "o..........................o",
    "oooooooooooooooooooooooooooo",
};

// Block style: stacks of single blocks.
constexpr const char* kBlockStyleRows[] = {
    "oooooooooooooooooooooooooooo",
    "o..........................o",
    "o...........oooo...........o",
    "o..........................o",
    "o...........oooo......oooo.o",
    "o..........................o",
    "o.oooo......oooo.oooo.oooo.o",
    "o..........................o",
    "o.oooo.oooo.oooo.oooo.oooo.o",
    "o..........................o",
    "o.oooo.oooo.oooo.oooo.oooo.o",
    "o..........................o",
    "oooooooooooooooooooooooooooo",
};

// Column style: solid columns.
constexpr const char* kColumnStyleRows[] = {
    "oooooooooooooooooooooooooooo",
    "o..........................o",
    "o...........oooo...........o",
    "o...........oooo...........o",
    "o...........oooo...........o",
    "o.oooo......oooo......oooo.o",
    "o.oooo......oooo......oooo.o",
    "o.oooo......oooo.oooo.oooo.o",
    "o.oooo......oooo.oooo.oooo.o",
    "o.oooo.oooo.oooo.oooo.oooo.o",
    "o.oooo.oooo.oooo.oooo.oooo.o",
    "o..........................o",
    "oooooooooooooooooooooooooooo",
};

// Floating style: one dash per column.
constexpr const char* kFloatingStyleRows[] = {
    "oooooooooooooooooooooooooooo",
    "o..........................o",
    "o..........................o",
    "o..........................o",
    "o..........................o",
    "o.oooo................oooo.o",
    "o.oooo................oooo.o",
    "o................oooo......o",
    "o...........oooo.oooo......o",
    "o......oooo.oooo...........o",
    "o......oooo................o",
    "o..........................o",
    "oooooooooooooooooooooooooooo",
};

// Click-through: a bar, three lines and an arrow cursor, all in the ink colour.
constexpr const char* kClickThroughRows[] = {
    "############################",
    "#..........................#",
    "#..........................#",
    "#...#####..#####..######...#",
    "#...#####.........#####....#",
    "#...#####.........####.....#",
    "#...#####..#####..#####....#",
    "#...#####.........##.###...#",
    "#...#####.........#...###..#",
    "#...#####..#####.......##..#",
    "#..........................#",
    "#..........................#",
    "############################",
};

// The fixed icon: two rows of squares.
constexpr const char* kFixedIconRows[] = {
    "gggggggggggggggggggggggggggg",
    "g..........................g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g..........................g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g.gggg.gggg.gggg.gggg.gggg.g",
    "g..........................g",
    "gggggggggggggggggggggggggggg",
};

// kTopmostRows and kClickThroughRows appear twice, each time under another id and palette; the
// other four drawings have one entry each.
constexpr BitmapArt kArt[] = {
    {IDB_TOPMOST_ON, kOrangeAndGray, kTopmostRows},
    {IDB_TOPMOST_OFF, kAllGray, kTopmostRows},
    {IDB_BLOCK_STYLE, kOrangeAndGray, kBlockStyleRows},
    {IDB_COLUMN_STYLE, kOrangeAndGray, kColumnStyleRows},
    {IDB_FLOATING_STYLE, kOrangeAndGray, kFloatingStyleRows},
    {IDB_CLICK_THROUGH_ON, kInkGray, kClickThroughRows},
    {IDB_CLICK_THROUGH_OFF, kInkOrange, kClickThroughRows},
    {IDB_FIXED_ICON, kOrangeAndGray, kFixedIconRows},
};

}  // namespace

// The span points into kArt, which has static storage, so it stays valid after the call.
std::span<const BitmapArt> StatusIconArt() { return kArt; }
