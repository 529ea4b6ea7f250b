// Reading tessaly.ini at start-up: which values are taken, which fall back to
// their defaults, and how the result is applied to the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tessaly_dlg.h"
#include "settings/line_reader.h"
#include "settings/settings_parser.h"
#include "tests/support/working_directory.h"
#include "tests/support/fake_window_host.h"

namespace {

// Screen 1280 x 800, client area 300 x 150 (the fake host's defaults).
struct ReadCase {
  const char* name;
  std::string text;
  // LoadSettings returns 0 when the lines could be read, even if values fell back to their
  // defaults or the file was empty. It returns 2 when one of the first seven lines lacks its key.
  int result;
  Choices expected;
};

// Builds the seven lines in the order the reader expects them. `end` is added after every line,
// the last included, so passing "\r\n" gives the same settings with Windows line ends.
std::string Lines(int x, int y, int top, int mode, int mouse, int transparent, int color, const char* end = "\n") {
  const std::string e = end;
  return "xpos " + std::to_string(x) + e + "ypos " + std::to_string(y) + e + "top " + std::to_string(top) + e +
         "mode " + std::to_string(mode) + e + "mouse " + std::to_string(mouse) + e + "transparent " +
         std::to_string(transparent) + e + "color " + std::to_string(color) + e;
}

const std::string kComments =
    "\n这是Tessaly的设置保存文件,您在设置好的信息都会自动保存,请最好不要用外部编辑器改动本文件!"
    "\n如果该文件被修改后程序运行异常,请删除本文件,程序将会自动生成一个新的ini文件\n";

// Fills the line with trailing spaces up to `length`, to place a line end or a digit exactly at
// the reader's limit. A line longer than `length` would be cut.
std::string Padded(std::string line, std::size_t length) {
  line.resize(length, ' ');
  return line;
}

// A value-initialised Choices, which the cases below pin to position 50, 50, top 0, mode 1, mouse
// 0, transparent 0 and color 1.
const Choices kDefaults{};

// The choices as the file's seven numbers.
Choices Values(int x, int y, int top, int mode, int mouse, int transparent, int color) {
  return Choices{x, y, top, static_cast<DisplayMode>(mode), mouse, static_cast<TransparencyLevel>(transparent), color};
}
// Every member differs from its default, so a value the reader failed to take shows up in the
// comparison.
const Choices kCustom{100, 200, 1, DisplayMode::Floating, 1, TransparencyLevel::ColorKey, 4};

// With a 1280 x 800 screen and a 300 x 150 client area, x is kept from -299 to 1278 and y from
// -149 to 798; outside that only the offending coordinate becomes 50. A key counts anywhere in its
// line, so "stop 1" sets top, while "ypos=30" has no number right after the key and gives 50. A
// read takes at most 1023 characters, line end included: 1022 plus "\n" fits, but after 1023 the
// "\n" is left over as an empty second line, which lacks "ypos" and gives 2.
ReadCase Cases[] = {
    {"AsWrittenWithComments", Lines(100, 200, 1, 3, 1, 5, 4) + kComments, 0, kCustom},
    {"SevenLinesWithoutComments", Lines(100, 200, 1, 3, 1, 5, 4), 0, kCustom},
    {"LinesAfterTheSeventhAreNeverRead", Lines(100, 200, 1, 3, 1, 5, 4) + "garbage\nxpos 7\n", 0, kCustom},
    {"CrLfLineEnds", Lines(100, 200, 1, 3, 1, 5, 4, "\r\n") + "\r\n", 0, kCustom},
    {"NoLineEndAtTheEnd", Lines(100, 200, 1, 3, 1, 5, 4).substr(0, Lines(100, 200, 1, 3, 1, 5, 4).size() - 1), 0,
     kCustom},
    {"AllDefaultsWritten", Lines(50, 50, 0, 1, 0, 0, 1) + kComments, 0, kDefaults},
    {"FirstTwoLinesSwapped", "ypos 10\nxpos 100\ntop 1\nmode 3\nmouse 1\ntransparent 5\ncolor 4\n", 2, kDefaults},
    {"KeyInCapitals", "XPOS 100\nypos 200\ntop 1\nmode 3\nmouse 1\ntransparent 5\ncolor 4\n", 2, kDefaults},
    {"LaterLineLacksItsKeyDropsEarlierValues", "xpos 100\nypos 200\ntop 1\nmode 3\n\ntransparent 5\ncolor 4\n", 2,
     kDefaults},
    {"XposBeyondTheScreen", Lines(5000, 200, 1, 3, 1, 5, 4), 0, Values(50, 200, 1, 3, 1, 5, 4)},
    {"XposScreenWidthMinusOne", Lines(1279, 200, 1, 3, 1, 5, 4), 0, Values(50, 200, 1, 3, 1, 5, 4)},
    {"XposScreenWidthMinusTwo", Lines(1278, 200, 1, 3, 1, 5, 4), 0, Values(1278, 200, 1, 3, 1, 5, 4)},
    {"YposScreenHeightMinusOne", Lines(100, 799, 1, 3, 1, 5, 4), 0, Values(100, 50, 1, 3, 1, 5, 4)},
    {"YposScreenHeightMinusTwo", Lines(100, 798, 1, 3, 1, 5, 4), 0, Values(100, 798, 1, 3, 1, 5, 4)},
    {"XposSlightlyLeftOfTheScreen", Lines(-5, 200, 1, 3, 1, 5, 4), 0, Values(-5, 200, 1, 3, 1, 5, 4)},
    {"XposMinusClientWidthPlusOne", Lines(-299, -149, 1, 3, 1, 5, 4), 0, Values(-299, -149, 1, 3, 1, 5, 4)},
    {"XposMinusClientWidth", Lines(-300, -150, 1, 3, 1, 5, 4), 0, Values(50, 50, 1, 3, 1, 5, 4)},
    {"XposFarLeftOfTheScreen", Lines(-400, 200, 1, 3, 1, 5, 4), 0, Values(50, 200, 1, 3, 1, 5, 4)},
    {"ChoicesJustOutOfRange", Lines(100, 200, 2, 0, -1, 6, 0), 0, Values(100, 200, 0, 1, 0, 0, 1)},
    {"ChoicesOutOfRangeAbove", Lines(100, 200, -1, 4, 2, -1, 6), 0, Values(100, 200, 0, 1, 0, 0, 1)},
    {"NumberTooLargeForAnInt", "xpos 99999999999999999999\nypos -99999999999\ntop 1\nmode 2\nmouse 0\n", 0,
     Values(50, 50, 1, 2, 0, 0, 1)},
    {"XpositionCountsAsTheKeyWithoutANumber", "xposition 7\nypos 200\ntop 1\nmode 3\nmouse 1\ntransparent 5\ncolor 4\n",
     0, Values(50, 200, 1, 3, 1, 5, 4)},
    {"KeyAnywhereInTheLine", "# xpos 20\nypos=30\nstop 1\n", 0, Values(20, 50, 1, 1, 0, 0, 1)},
    {"SpacesSignsAndTrailingText", "xpos \t +12px\nypos\t-7\ntop1\nmode 2abc\nmouse\ntransparent -\ncolor 3 4\n", 0,
     Values(12, -7, 1, 2, 0, 0, 3)},
    {"ShortFileKeepsDefaultsForTheRest", "xpos 100\nypos 200\ntop 1\n", 0, Values(100, 200, 1, 1, 0, 0, 1)},
    {"EmptyFile", "", 0, kDefaults},
    {"LineOf1022CharactersFits", Padded("xpos 100", 1022) + "\n" + Lines(0, 200, 1, 3, 1, 5, 4).substr(7), 0, kCustom},
    {"LineOf1022CharactersFitsWithCrLf", Padded("xpos 100", 1022) + "\r\n" + Lines(0, 200, 1, 3, 1, 5, 4).substr(7), 0,
     kCustom},
    {"LineOf1023CharactersLeavesAnEmptyLine", Padded("xpos 100", 1023) + "\n" + Lines(0, 200, 1, 3, 1, 5, 4).substr(7),
     2, kDefaults},
    {"NumberCutAt1023CharactersRestIsTheNextLine", Padded("xpos", 1021) + "12ypos 200\ntop 1\n", 0,
     Values(12, 200, 1, 1, 0, 0, 1)},
};

// The fixture supplies the working directory in which the relative name tessaly.ini is resolved;
// WithParamInterface only adds the case to it.
class SettingsReaderTest : public InWorkingDirectory, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReaderTest, TakesValidatesAndAppliesValues) {
  const ReadCase& c = GetParam();
  WriteFile("tessaly.ini", c.text);
  FakeWindowHost host;
  // The window starts at 0, 0, a position no case expects, so the rectangle check below fails if
  // LoadSettings doesn't move it.
  host.rect = {0, 0, 300, 150};
  // The dialog works through this pointer, so the host is declared first and destroyed last.
  CTessalyDlg dlg(&host);

  EXPECT_EQ(dlg.LoadSettings(), c.result);

  const Choices& e = c.expected;
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{e.windowX, e.windowY}));
  EXPECT_EQ(dlg.m_choices.topmost, e.topmost);
  EXPECT_EQ(dlg.m_choices.displayMode, e.displayMode);
  EXPECT_EQ(dlg.m_choices.clickThrough, e.clickThrough);
  EXPECT_EQ(dlg.m_choices.transparency, e.transparency);
  EXPECT_EQ(dlg.m_choices.colorScheme, e.colorScheme);
  // The window moves there with the client area's size and joins or leaves
  // the topmost band.
  EXPECT_EQ(host.rect, (Rect{e.windowX, e.windowY, e.windowX + 300, e.windowY + 150}));
  // The topmost state is applied exactly once in every case, also when top is 0 or the file was
  // rejected with 2.
  EXPECT_EQ(host.stayOnTopCalls, 1);
  EXPECT_EQ(host.stayOnTop, e.topmost == 1);
  // Reading never rewrites the file.
  EXPECT_EQ(ReadFile("tessaly.ini"), c.text);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsReaderTest, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.name); });

using SettingsReaderFileTest = InWorkingDirectory;

TEST_F(SettingsReaderFileTest, MissingFileGivesDefaultsAndCreatesNothing) {
  FakeWindowHost host;
  // Window, topmost state and several choices start away from their defaults, which shows that a
  // failed load resets them instead of leaving them as they were.
  host.rect = {400, 300, 700, 450};
  host.stayOnTop = true;
  CTessalyDlg dlg(&host);
  dlg.m_choices.displayMode = DisplayMode::Floating;
  dlg.m_choices.colorScheme = 4;
  dlg.m_choices.transparency = TransparencyLevel::Percent40;
  dlg.m_choices.topmost = 1;

  EXPECT_EQ(dlg.LoadSettings(), 1);

  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{50, 50}));
  EXPECT_EQ(dlg.m_choices.topmost, 0);
  EXPECT_EQ(dlg.m_choices.displayMode, DisplayMode::Block);
  EXPECT_EQ(dlg.m_choices.clickThrough, 0);
  EXPECT_EQ(dlg.m_choices.transparency, TransparencyLevel::Opaque);
  EXPECT_EQ(dlg.m_choices.colorScheme, 1);
  // The default position plus the 300 x 150 client area: 50 + 300 = 350 and 50 + 150 = 200.
  EXPECT_EQ(host.rect, (Rect{50, 50, 350, 200}));
  EXPECT_FALSE(host.stayOnTop);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsReaderFileTest, UnreadableFileGivesDefaults) {
  // A directory of that name exists but can't be read as text, and the result is the same 1 as for
  // a missing file.
  std::filesystem::create_directory("tessaly.ini");
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  dlg.m_choices.displayMode = DisplayMode::Column;
  EXPECT_EQ(dlg.LoadSettings(), 1);
  EXPECT_EQ(dlg.m_choices.displayMode, DisplayMode::Block);
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{50, 50}));
}

TEST_F(SettingsReaderFileTest, PositionIsCheckedAgainstTheScreenAndClientOfTheMoment) {
  // 1000, 700 lies inside 1024 x 768, whose last accepted position is 1022, 766. On 800 x 600 the
  // limits are 798 and 598, so the second load of the same file replaces both coordinates.
  WriteFile("tessaly.ini", Lines(1000, 700, 0, 1, 0, 0, 1));
  FakeWindowHost host;
  host.screen = {1024, 768};
  host.client = {40, 30};
  CTessalyDlg dlg(&host);
  dlg.LoadSettings();
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{1000, 700}));

  host.screen = {800, 600};
  dlg.LoadSettings();
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{50, 50}));
  EXPECT_EQ(host.rect, (Rect{50, 50, 90, 80}));
}

TEST_F(SettingsReaderFileTest, ClickThroughStaysOffWithoutATrayHost) {
  WriteFile("tessaly.ini", Lines(100, 200, 1, 3, 1, 5, 4));
  FakeWindowHost host;
  CTessalyDlg dlg(&host);

  host.trayAvailable = false;
  dlg.LoadSettings();
  EXPECT_EQ(dlg.m_choices.clickThrough, 0);
  // Only click-through is held back; the other values from the file still apply.
  EXPECT_EQ(dlg.m_choices.transparency, TransparencyLevel::ColorKey);

  // Loading again takes the 1 from the file, because the first load left the file untouched.
  host.trayAvailable = true;
  dlg.LoadSettings();
  EXPECT_EQ(dlg.m_choices.clickThrough, 1);
}

TEST(LineReader, CutsLinesLikeATextModeReadOf1023Characters) {
  // 2050 characters split into 1023 + 1023 + 4, and the "\r\n" ends the third piece without
  // becoming part of it. The last "\n" yields one empty line and nothing after it.
  const std::string text = std::string(2050, 'a') + "\r\nb\rc\n\n";
  LineReader reader(text);
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line)) lines.push_back(line);
  // ASSERT stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].size(), 1023u);
  EXPECT_EQ(lines[1].size(), 1023u);
  EXPECT_EQ(lines[2], "aaaa");
  EXPECT_EQ(lines[3], "b\rc");  // a lone CR is an ordinary character
  EXPECT_EQ(lines[4], "");
}

}  // namespace
