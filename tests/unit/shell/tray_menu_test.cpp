// The tray icon's callback and popup menu, and the window's own right-button
// menu, on a recording window host.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/tessaly_dlg.h"
#include "res/resource_ids.h"
#include "tests/support/fake_window_host.h"

namespace {

// The icon id that OnTrayNotify answers with 0. For other ids, such as 134 or 0, it returns 1 and
// does nothing.
constexpr unsigned kIconId = 133;

// The menu as lines: "id text" for commands, "-" for separators, ">text" for
// a submenu followed by its items indented.
void Flatten(const std::vector<MenuItem>& items, const std::string& indent, std::vector<std::string>& out) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      out.push_back(indent + "-");
    } else if (!item.submenu.empty()) {
      // A submenu heading is written without its id, so the expected lists check only its text and
      // place.
      out.push_back(indent + ">" + item.text);
      // Each level adds two spaces, so an item that slipped into or out of a submenu changes its
      // line and fails the comparison.
      Flatten(item.submenu, indent + "  ", out);
    } else {
      out.push_back(indent + std::to_string(item.id) + " " + item.text);
    }
  }
}

std::vector<std::string> Flatten(const Menu& menu) {
  std::vector<std::string> out;
  Flatten(menu.items, "", out);
  return out;
}

// Walks the submenus whether or not their heading is checked. The set ignores order, so the
// expected ids can be listed freely.
void CollectChecked(const std::vector<MenuItem>& items, std::set<int>& checked) {
  for (const MenuItem& item : items) {
    if (item.checked) checked.insert(item.id);
    CollectChecked(item.submenu, checked);
  }
}

std::set<int> Checked(const Menu& menu) {
  std::set<int> checked;
  CollectChecked(menu.items, checked);
  return checked;
}

class TrayMenuTest : public ::testing::Test {
 protected:
  // Right-button release over the icon; returns the menu that was shown.
  Menu OpenTrayMenu(int choice = 0) {
    // The id the fake host reports as chosen from the menu; 0 stands for closing it without a
    // choice.
    host.menuChoice = choice;
    // Comparing with the count before the call proves that this one event showed exactly one menu,
    // also when a test opens several.
    const std::size_t before = host.shownMenus.size();
    EXPECT_EQ(dlg.OnTrayNotify(kIconId, {TrayEvent::RightRelease}), 0);
    EXPECT_EQ(host.shownMenus.size(), before + 1);
    // The recorded menu shows the state at opening, before the chosen command took effect. EXPECT
    // doesn't stop the test, so the empty Menu avoids calling back() on an empty vector.
    return host.shownMenus.empty() ? Menu{} : host.shownMenus.back();
  }

  // Must stay above `dlg`: members are built in this order and destroyed in reverse, and the
  // dialog is given the host's address.
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

// The first line holds only while the window is visible; a hidden window gets "显示界面" under the
// same id. The window menu test below derives its expected list from this one too.
const std::vector<std::string> kTrayMenuWhileVisible = {
    "32780 隐藏界面",
    "-",
    "32826 全屏显示",
    "32785 界面置顶",
    "32809 鼠标穿透",
    "-",
    ">显示模式",
    "  32828 柱块式",
    "  32807 柱状式",
    "  32808 飘浮式",
    ">设置透明度",
    "  32798 不透明",
    "  32799 20 %",
    "  32800 40 %",
    "  32801 60 %",
    "  32802 80 %",
    "  32811 去背景",
    ">频谱条颜色",
    "  32819 经典白",
    "  32820 清新绿",
    "  32821 天空蓝",
    "  32822 浪漫紫",
    "  32823 高雅银",
    "-",
    "32783 关于软件...",
    "-",
    "32782 退出",
};

TEST_F(TrayMenuTest, MenuHasEveryItemInOrderAtTheCursor) {
  host.cursor = {1200, 12};
  EXPECT_EQ(Flatten(OpenTrayMenu()), kTrayMenuWhileVisible);
  EXPECT_EQ(host.menuPoint, (Point{1200, 12}));
}

TEST_F(TrayMenuTest, FirstItemNamesWhatItWillDoAndToggles) {
  // The returned menu still says "隐藏界面" although the window is hidden afterwards, since it was
  // recorded before the command ran.
  EXPECT_EQ(OpenTrayMenu(ID_TRAY_SHOWHIDE).items[0].text, "隐藏界面");
  EXPECT_FALSE(host.visible);
  EXPECT_EQ(OpenTrayMenu(ID_TRAY_SHOWHIDE).items[0].text, "显示界面");
  EXPECT_TRUE(host.visible);
  EXPECT_EQ(OpenTrayMenu().items[0].text, "隐藏界面");
  EXPECT_EQ(OpenTrayMenu().items[0].id, ID_TRAY_SHOWHIDE);
}

struct CheckCase {
  const char* name;
  // Plain numbers, cast to the enums in the test, so that a case can also hold values that no
  // enumerator has.
  int mode, fullScreen, topmost, clickThrough, alpha, color;
  std::set<int> checked;
};

// Mode checks an item for 1 to 3, alpha for 0 to 5 and color for 1 to 5; a value outside checks
// nothing in its group instead of the nearest item. Topmost 2 and click-through -1 leave their
// items unchecked, because only exactly 1 counts as on.
const CheckCase kCheckCases[] = {
    {"Defaults", 1, 0, 0, 0, 0, 1, {ID_MODE_BLOCK, ID_ALPHA_OPAQUE, ID_COLOR_WHITE}},
    {"ColumnAndNoBackground", 2, 0, 0, 0, 5, 3, {ID_MODE_COLUMN, ID_ALPHA_NOBACKGROUND, ID_COLOR_BLUE}},
    {"FloatingAt80Silver", 3, 0, 0, 0, 4, 5, {ID_MODE_FLOATING, ID_ALPHA_80, ID_COLOR_SILVER}},
    {"FullScreenTopmostClickThrough",
     1, 1, 1, 1, 1, 2,
     {ID_MODE_BLOCK, ID_TRAY_FULLSCREEN, ID_TRAY_TOPMOST, ID_TRAY_CLICKTHROUGH, ID_ALPHA_20, ID_COLOR_GREEN}},
    {"FlagsCheckOnlyWhenExactlyOne", 2, 0, 2, -1, 2, 4, {ID_MODE_COLUMN, ID_ALPHA_40, ID_COLOR_PURPLE}},
    {"ValuesOutOfRangeCheckNothing", 0, 0, 0, 0, 6, 0, {}},
    {"ValuesOutOfRangeAbove", 4, 0, 0, 0, -1, 6, {}},
    {"Alpha60", 1, 0, 0, 0, 3, 1, {ID_MODE_BLOCK, ID_ALPHA_60, ID_COLOR_WHITE}},
};

class TrayMenuCheckTest : public TrayMenuTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TrayMenuCheckTest, ChecksFollowTheState) {
  const CheckCase& c = GetParam();
  // The state is set directly, without the command handlers, so the checks can come only from what
  // the menu reads when it opens.
  dlg.m_choices.displayMode = static_cast<DisplayMode>(c.mode);
  dlg.m_painter.m_bFullScreen = c.fullScreen;
  dlg.m_choices.topmost = c.topmost;
  dlg.m_choices.clickThrough = c.clickThrough;
  dlg.m_choices.transparency = static_cast<TransparencyLevel>(c.alpha);
  dlg.m_choices.colorScheme = c.color;
  EXPECT_EQ(Checked(OpenTrayMenu()), c.checked);
}

INSTANTIATE_TEST_SUITE_P(States, TrayMenuCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TrayMenuTest, ChecksStartAfreshEachTime) {
  dlg.m_choices.colorScheme = 2;
  OpenTrayMenu();
  dlg.m_choices.colorScheme = 5;
  // Silver alone is checked in the color group: the check that color 2 had in the first menu isn't
  // carried over.
  EXPECT_EQ(Checked(OpenTrayMenu()), (std::set<int>{ID_MODE_BLOCK, ID_ALPHA_OPAQUE, ID_COLOR_SILVER}));
}

TEST_F(TrayMenuTest, OnlyDoubleClickActivationAndTheMenuRequestsDoAnything) {
  // A single click, or the right button's press alone, does nothing.
  for (TrayEvent::Kind kind : {TrayEvent::Click, TrayEvent::RightPress}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(dlg.OnTrayNotify(kIconId, {kind}), 0);
  }
  EXPECT_TRUE(host.visible);
  EXPECT_TRUE(host.shownMenus.empty());
  // Ignored events don't bring the window forward either.
  EXPECT_TRUE(host.intents.empty());

  // The double-click, and a StatusNotifier host's one activation, toggle.
  for (TrayEvent::Kind kind : {TrayEvent::DoubleClick, TrayEvent::Activate}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(dlg.OnTrayNotify(kIconId, {kind}), 0);
    EXPECT_FALSE(host.visible);
    // The second event shows the window again, so the next kind starts from a visible window as
    // well.
    EXPECT_EQ(dlg.OnTrayNotify(kIconId, {kind}), 0);
    EXPECT_TRUE(host.visible);
  }
  EXPECT_TRUE(host.shownMenus.empty());
}

// The release opens the menu at the pointer, a host's request where it
// says; either way the window comes to the foreground first.
TEST_F(TrayMenuTest, TheMenuOpensWhereAskedAfterTheWindowCameForward) {
  host.cursor = {1200, 12};
  EXPECT_EQ(dlg.OnTrayNotify(kIconId, {TrayEvent::RightRelease}), 0);
  EXPECT_EQ(host.menuPoint, (Point{1200, 12}));
  // The cursor is still at 1200, 12, so a menu at 640, 790 proves that the event's own point was
  // used.
  EXPECT_EQ(dlg.OnTrayNotify(kIconId, {TrayEvent::ContextMenu, Point{640, 790}}), 0);
  EXPECT_EQ(host.menuPoint, (Point{640, 790}));
  // The order matters as much as the calls: each "foreground" has to come before its "menu".
  EXPECT_EQ(host.intents, (std::vector<std::string>{"foreground", "menu", "foreground", "menu"}));
}

TEST_F(TrayMenuTest, AnotherIconIsAnsweredWithOneAndIgnored) {
  for (TrayEvent::Kind kind : {TrayEvent::DoubleClick, TrayEvent::RightRelease, TrayEvent::ContextMenu}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(dlg.OnTrayNotify(134, {kind}), 1);
    EXPECT_EQ(dlg.OnTrayNotify(0, {kind}), 1);
  }
  EXPECT_TRUE(host.visible);
  EXPECT_TRUE(host.shownMenus.empty());
}

// Each command, chosen from the menu, and what its handler leaves behind.
TEST_F(TrayMenuTest, EveryCommandReachesItsHandler) {
  struct Expect {
    int id;
    int mode, alpha, color;
  };
  // The rows run in order on one dialog, each starting from the state the last one left. Every
  // group ends by choosing its default (block, opaque, white), which is why the next group can
  // expect 1, 0 and 1 in the columns it doesn't touch.
  const Expect values[] = {
      {ID_MODE_COLUMN, 2, 0, 1},      {ID_MODE_FLOATING, 3, 0, 1},   {ID_MODE_BLOCK, 1, 0, 1},
      {ID_ALPHA_20, 1, 1, 1},         {ID_ALPHA_40, 1, 2, 1},        {ID_ALPHA_60, 1, 3, 1},
      {ID_ALPHA_80, 1, 4, 1},         {ID_ALPHA_NOBACKGROUND, 1, 5, 1}, {ID_ALPHA_OPAQUE, 1, 0, 1},
      {ID_COLOR_GREEN, 1, 0, 2},      {ID_COLOR_BLUE, 1, 0, 3},      {ID_COLOR_PURPLE, 1, 0, 4},
      {ID_COLOR_SILVER, 1, 0, 5},     {ID_COLOR_WHITE, 1, 0, 1},
  };
  for (const Expect& e : values) {
    SCOPED_TRACE(e.id);
    OpenTrayMenu(e.id);
    // All three values are compared after each command, so a handler that also changed another
    // group would be caught.
    EXPECT_EQ(static_cast<int>(dlg.m_choices.displayMode), e.mode);
    EXPECT_EQ(static_cast<int>(dlg.m_choices.transparency), e.alpha);
    EXPECT_EQ(dlg.m_choices.colorScheme, e.color);
  }

  OpenTrayMenu(ID_TRAY_TOPMOST);
  EXPECT_EQ(dlg.m_choices.topmost, 1);
  // Topmost is still on here, so the two switches are also seen to work independently.
  OpenTrayMenu(ID_TRAY_CLICKTHROUGH);
  EXPECT_EQ(dlg.m_choices.clickThrough, 1);
  OpenTrayMenu(ID_TRAY_CLICKTHROUGH);
  EXPECT_EQ(dlg.m_choices.clickThrough, 0);
  OpenTrayMenu(ID_TRAY_TOPMOST);
  EXPECT_EQ(dlg.m_choices.topmost, 0);

  OpenTrayMenu(ID_TRAY_ABOUT);
  EXPECT_EQ(host.aboutBoxes, 1);

  // Closing the menu without a choice changes nothing.
  OpenTrayMenu(0);
  EXPECT_TRUE(host.visible);
  EXPECT_EQ(host.aboutBoxes, 1);
}

void CollectDisabled(const std::vector<MenuItem>& items, std::set<int>& disabled) {
  for (const MenuItem& item : items) {
    // Separators and submenu headings are looked at as well, so the sets below match only if those
    // stay enabled.
    if (!item.enabled) disabled.insert(item.id);
    CollectDisabled(item.submenu, disabled);
  }
}

TEST_F(TrayMenuTest, WhereTheDesktopKeepsStackingInputAndOpacityThoseItemsAreGreyed) {
  // The six opacity items are greyed one by one. Display mode, full screen and color aren't in the
  // set and must stay usable.
  const std::set<int> limited = {ID_TRAY_TOPMOST, ID_TRAY_CLICKTHROUGH, ID_ALPHA_OPAQUE, ID_ALPHA_20,
                                 ID_ALPHA_40,     ID_ALPHA_60,          ID_ALPHA_80,     ID_ALPHA_NOBACKGROUND};
  std::set<int> disabled;
  CollectDisabled(OpenTrayMenu().items, disabled);
  EXPECT_TRUE(disabled.empty());

  host.windowControl = false;
  // CollectDisabled only adds to the set, so it has to be emptied before it is used again.
  disabled.clear();
  const Menu menu = OpenTrayMenu();
  CollectDisabled(menu.items, disabled);
  EXPECT_EQ(disabled, limited);
  // Still there, still checked for what is in force.
  EXPECT_EQ(Flatten(menu), kTrayMenuWhileVisible);
  EXPECT_EQ(Checked(menu), (std::set<int>{ID_MODE_BLOCK, ID_ALPHA_OPAQUE, ID_COLOR_WHITE}));
  // TrayMenu() gives the same items when called directly, without a tray event.
  EXPECT_EQ(Flatten(dlg.TrayMenu()), kTrayMenuWhileVisible);
}

TEST_F(TrayMenuTest, ExitAsksForTheCloseSequence) {
  OpenTrayMenu(ID_TRAY_EXIT);
  // Choosing exit makes exactly one close request to the host.
  EXPECT_EQ(host.closeRequests.load(), 1);
}

class WindowMenuTest : public TrayMenuTest {
 protected:
  // The counterpart of OpenTrayMenu for a right click in the window itself: the menu must open at
  // the point passed in, not at the host's cursor.
  Menu OpenWindowMenu(Point at, int choice = 0) {
    host.menuChoice = choice;
    const std::size_t before = host.shownMenus.size();
    dlg.OnWindowContextMenu(at);
    EXPECT_EQ(host.shownMenus.size(), before + 1);
    EXPECT_EQ(host.menuPoint, at);
    return host.shownMenus.empty() ? Menu{} : host.shownMenus.back();
  }
};

TEST_F(WindowMenuTest, WithATrayItCarriesTheAboutItemOnly) {
  // The tray already offers the other commands, so this menu needs just a separator and its own
  // about item.
  EXPECT_EQ(Flatten(OpenWindowMenu({70, 80})), (std::vector<std::string>{"-", "16 软件信息..."}));
  OpenWindowMenu({70, 80}, IDM_ABOUTBOX);
  EXPECT_EQ(host.aboutBoxes, 1);
}

TEST_F(WindowMenuTest, WithoutATrayItCarriesTheTrayItemsThatKeepItReachable) {
  // Must be set before the menu is opened, because the items depend on whether a tray is there at
  // that moment.
  host.trayAvailable = false;
  dlg.m_choices.displayMode = DisplayMode::Floating;
  dlg.m_choices.topmost = 1;
  const Menu menu = OpenWindowMenu({10, 20});

  // Hiding the window or making it click-through would leave no way back to
  // this menu, so those two are left out; everything else is there, checked,
  // with the tray's one about item and "退出" last.
  std::vector<std::string> expected;
  // Comparing from position 0 matches the id at the start of an unindented line, so only these two
  // top-level items are dropped.
  for (const std::string& line : kTrayMenuWhileVisible)
    if (line.rfind("32780 ", 0) != 0 && line.rfind("32809 ", 0) != 0) expected.push_back(line);
  expected.erase(expected.begin());  // the separator that followed the first item
  EXPECT_EQ(Flatten(menu), expected);
  EXPECT_EQ(Flatten(menu).back(), "32782 退出");
  EXPECT_EQ(Checked(menu), (std::set<int>{ID_TRAY_TOPMOST, ID_MODE_FLOATING, ID_ALPHA_OPAQUE, ID_COLOR_WHITE}));

  // The tray commands listed here also work when chosen from this menu: purple sets color 4.
  OpenWindowMenu({10, 20}, ID_COLOR_PURPLE);
  EXPECT_EQ(dlg.m_choices.colorScheme, 4);
  OpenWindowMenu({10, 20}, ID_TRAY_ABOUT);
  // The window menu's own about command is still handled although the list above carries the
  // tray's about item, so both ids together give two boxes.
  OpenWindowMenu({10, 20}, IDM_ABOUTBOX);
  EXPECT_EQ(host.aboutBoxes, 2);
}

}  // namespace
