/*
 * Builds the tray menu in code as a tree of MenuItem values. Command, Separator and Popup each set
 * only the fields their kind needs, and LoadTrayMenuResource nests them in the order of the menu.
 */
#include "res/tray_menu.h"

#include "res/resource_ids.h"

namespace {

MenuItem Command(int id, const char* text) {
  MenuItem item;
  item.id = id;
  item.text = text;
  return item;
}

MenuItem Separator() {
  MenuItem item;
  item.separator = true;
  return item;
}

// A popup is given no id, only its text and submenu. items is taken by value so that the finished
// list can be moved in.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
  MenuItem item;
  item.text = text;
  item.submenu = std::move(items);
  return item;
}

}  // namespace

Menu LoadTrayMenuResource() {
  Menu menu;
  // The mode, transparency and colour commands stand in the same order as in kDisplayModeCommands,
  // kTransparencyCommands and kColorSchemeCommands.
  menu.items.push_back(Popup("托盘菜单", {
      Command(ID_TRAY_SHOWHIDE, "隐藏"),
      Separator(),
      Command(ID_TRAY_FULLSCREEN, "全屏显示"),
      Command(ID_TRAY_TOPMOST, "界面置顶"),
      Command(ID_TRAY_CLICKTHROUGH, "鼠标穿透"),
      Separator(),
      Popup("显示模式", {
          Command(ID_MODE_BLOCK, "柱块式"),
          Command(ID_MODE_COLUMN, "柱状式"),
          Command(ID_MODE_FLOATING, "飘浮式"),
      }),
      Popup("设置透明度", {
          Command(ID_ALPHA_OPAQUE, "不透明"),
          Command(ID_ALPHA_20, "20 %"),
          Command(ID_ALPHA_40, "40 %"),
          Command(ID_ALPHA_60, "60 %"),
          Command(ID_ALPHA_80, "80 %"),
          Command(ID_ALPHA_NOBACKGROUND, "去背景"),
      }),
      Popup("频谱条颜色", {
          Command(ID_COLOR_WHITE, "经典白"),
          Command(ID_COLOR_GREEN, "清新绿"),
          Command(ID_COLOR_BLUE, "天空蓝"),
          Command(ID_COLOR_PURPLE, "浪漫紫"),
          Command(ID_COLOR_SILVER, "高雅银"),
      }),
      Separator(),
      Command(ID_TRAY_ABOUT, "关于软件..."),
      Separator(),
      Command(ID_TRAY_EXIT, "退出"),
  }));
  return menu;
}
