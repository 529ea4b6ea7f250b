// The tray menu as Qt actions: built once from the menu data, then only
// relabelled, so that a tray host that shows the menu itself keeps hold of
// the same actions and submenus; their commands reach the program however
// they are triggered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cstdlib>
#include <vector>

#include "platform/qt/popup_menu.h"

namespace {

// Builds small menu trees as plain data, turns them into a QMenu with FillMenu and changes them
// with UpdateMenu. The tests hold on to the action pointers from the first fill and compare them
// after the update, so an action that was rebuilt shows up even when its text is right.
MenuItem Command(int id, const char* text, bool checked = false) {
  MenuItem item;
  item.id = id;
  item.text = text;
  item.checked = checked;
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.separator = true;
  return item;
}

MenuItem Submenu(const char* text, std::vector<MenuItem> items) {
  MenuItem item;
  item.text = text;
  item.submenu = std::move(items);
  return item;
}

// Only the first text, the checked mode and one enabled flag vary; ids and structure stay, which
// is what lets two samples line up. Separators take a place too, so the submenus are actions 2 and
// 3 and the last command is action 5.
Menu Sample(const char* first, int checkedMode, bool alphaEnabled) {
  MenuItem alpha = Submenu("设置透明度", {Command(32798, "不透明", true), Command(32799, "20 %")});
  alpha.enabled = alphaEnabled;
  return Menu{{Command(32780, first), Separator(),
               Submenu("显示模式", {Command(32828, "柱块式", checkedMode == 1), Command(32807, "柱状式", checkedMode == 2)}),
               alpha, Separator(), Command(32782, "退出")}};
}

class QtMenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_menu_test";
    static char* argv[] = {name, nullptr};
    // Widgets need an application first. It keeps references to argc and argv, hence their static
    // storage.
    static QApplication app(argc, argv);
  }
};

TEST_F(QtMenuTest, UpdateKeepsActionsAndSubmenusAndTakesTextsChecksAndEnabledStates) {
  QMenu menu;
  FillMenu(menu, Sample("隐藏界面", 1, true));
  const QList<QAction*> before = menu.actions();
  ASSERT_EQ(before.size(), 6);
  QMenu* modes = before[2]->menu();
  ASSERT_NE(modes, nullptr);
  const QList<QAction*> modeActions = modes->actions();
  EXPECT_TRUE(modeActions[0]->isChecked());
  // An unchecked entry is not even checkable, so the update must make it checkable before it can
  // be checked.
  EXPECT_FALSE(modeActions[1]->isCheckable());

  ASSERT_TRUE(UpdateMenu(menu, Sample("显示界面", 2, false)));
  EXPECT_EQ(menu.actions(), before);
  EXPECT_EQ(before[2]->menu(), modes);
  EXPECT_EQ(modes->actions(), modeActions);
  EXPECT_EQ(before[0]->text(), QString::fromUtf8("显示界面"));
  EXPECT_FALSE(modeActions[0]->isChecked());
  EXPECT_TRUE(modeActions[1]->isCheckable());
  EXPECT_TRUE(modeActions[1]->isChecked());
  EXPECT_FALSE(before[3]->menu()->isEnabled());
  EXPECT_EQ(before[5]->data().toInt(), 32782);
}

TEST_F(QtMenuTest, UpdateRefusesDataThatDoesNotLineUp) {
  QMenu menu;
  FillMenu(menu, Sample("隐藏界面", 1, true));
  Menu shorter = Sample("显示界面", 2, true);
  shorter.items.pop_back();
  Menu otherCommand = Sample("显示界面", 2, true);
  // The mismatch sits inside a submenu, so comparing only the top level would miss it.
  otherCommand.items[2].submenu[1].id = 32808;
  for (const Menu& data : {shorter, otherCommand}) {
    EXPECT_FALSE(UpdateMenu(menu, data));
    // The first item lines up and precedes both mismatches, so its old text shows that nothing is
    // written before the whole data is checked.
    EXPECT_EQ(menu.actions()[0]->text(), QString::fromUtf8("隐藏界面"));
  }
}

TEST_F(QtMenuTest, EveryCommandReportsItselfWhenTriggeredAlsoInASubmenu) {
  QMenu menu;
  std::vector<int> chosen;
  FillMenu(menu, Sample("隐藏界面", 1, true), [&chosen](int id) { chosen.push_back(id); });
  // Triggered without opening the menu, as a tray host drawing its own would do.
  menu.actions()[0]->trigger();
  menu.actions()[2]->menu()->actions()[1]->trigger();
  menu.actions()[5]->trigger();
  EXPECT_EQ(chosen, (std::vector<int>{32780, 32807, 32782}));
}

}  // namespace
