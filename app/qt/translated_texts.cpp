/*
 * Holds one table of source texts for lupdate to extract and hands it out untranslated.
 */
#include "app/qt/translated_texts.h"

#include <QtGlobal>

const std::vector<const char*>& TranslatedTexts() {
  // QT_TRANSLATE_NOOP expands to its second argument alone, so the vector holds plain pointers to
  // string literals. Qt finds a translation by context and exact source text: if a layer's text
  // changes and its entry here does not, the lookup finds no match and returns the Chinese text.
  static const std::vector<const char*> texts = {
      // The tray menu (res/tray_menu.cpp) and its relabelled first item (app/tray_menu.cpp).
      QT_TRANSLATE_NOOP("Tessaly", "托盘菜单"),
      QT_TRANSLATE_NOOP("Tessaly", "隐藏"),
      QT_TRANSLATE_NOOP("Tessaly", "隐藏界面"),
      QT_TRANSLATE_NOOP("Tessaly", "显示界面"),
      QT_TRANSLATE_NOOP("Tessaly", "全屏显示"),
      QT_TRANSLATE_NOOP("Tessaly", "界面置顶"),
      QT_TRANSLATE_NOOP("Tessaly", "鼠标穿透"),
      QT_TRANSLATE_NOOP("Tessaly", "显示模式"),
      QT_TRANSLATE_NOOP("Tessaly", "柱块式"),
      QT_TRANSLATE_NOOP("Tessaly", "柱状式"),
      QT_TRANSLATE_NOOP("Tessaly", "飘浮式"),
      QT_TRANSLATE_NOOP("Tessaly", "设置透明度"),
      QT_TRANSLATE_NOOP("Tessaly", "不透明"),
      QT_TRANSLATE_NOOP("Tessaly", "去背景"),
      QT_TRANSLATE_NOOP("Tessaly", "频谱条颜色"),
      QT_TRANSLATE_NOOP("Tessaly", "经典白"),
      QT_TRANSLATE_NOOP("Tessaly", "清新绿"),
      QT_TRANSLATE_NOOP("Tessaly", "天空蓝"),
      QT_TRANSLATE_NOOP("Tessaly", "浪漫紫"),
      QT_TRANSLATE_NOOP("Tessaly", "高雅银"),
      QT_TRANSLATE_NOOP("Tessaly", "关于软件..."),
      QT_TRANSLATE_NOOP("Tessaly", "退出"),
      // The about box (app/qt/about_dlg.cpp).
      QT_TRANSLATE_NOOP("Tessaly", "欢迎大家到下面网址提出建议或留言"),
      // The window's system menu (res/strings.h).
      QT_TRANSLATE_NOOP("Tessaly", "软件信息..."),
      // The capture's warnings (capture/capture_open.cpp).
      QT_TRANSLATE_NOOP("Tessaly", "电脑没有声卡"),
      QT_TRANSLATE_NOOP("Tessaly", "sampleRate不在1KHz~200kHz"),
      QT_TRANSLATE_NOOP("Tessaly", "请先关闭声卡，再打开。"),
      QT_TRANSLATE_NOOP("Tessaly", "开辟内存失败"),
      QT_TRANSLATE_NOOP("Tessaly", "其他程序正在使用声卡，请关闭其他程序"),
  };
  // Built on the first call and shared by later ones, so the reference stays valid until static
  // destruction.
  return texts;
}
