// The program's texts in the UI's language: every text that reaches a menu
// or a box has an English translation, the tray menu has no text that was
// left out of the list lupdate reads, and Chinese (and any language without
// a translation) keeps the Chinese source.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QTranslator>
#include <functional>

#include "app/qt/translated_texts.h"
#include "platform/qt/ui_text.h"
#include "res/strings.h"
#include "res/tray_menu.h"

namespace {

const QString kQmDir = QStringLiteral(TESSALY_QM_DIR);

bool HasHan(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "ui_text_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

TEST(UiText, EveryListedTextHasAnEnglishTranslation) {
  QTranslator english;
  ASSERT_TRUE(english.load(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("tessaly"),
                           QStringLiteral("_"), kQmDir));
  for (const char* text : TranslatedTexts()) {
    const QString translated = english.translate(kUiTextContext, text);
    EXPECT_FALSE(translated.isEmpty()) << text;
    EXPECT_FALSE(HasHan(translated)) << text << " -> " << translated.toStdString();
  }
}

// A text added to the menu resource without a line in the list would stay
// Chinese under English.
TEST(UiText, EveryChineseMenuTextIsListed) {
  QSet<QString> listed;
  for (const char* text : TranslatedTexts()) listed.insert(QString::fromUtf8(text));
  std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      const QString text = QString::fromStdString(item.text);
      if (HasHan(text)) {
        EXPECT_TRUE(listed.contains(text)) << item.text;
      }
      walk(item.submenu);
    }
  };
  walk(LoadTrayMenuResource().items);
  EXPECT_TRUE(listed.contains(QString::fromUtf8(IDS_ABOUTBOX_TEXT)));
}

TEST(UiText, OnlyEnglishLocalesLoadATranslation) {
  const struct {
    QLocale locale;
    bool loads;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), true},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), true},
      {QLocale(QLocale::Chinese, QLocale::China), false},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), false},
      {QLocale(QLocale::German, QLocale::Germany), false},
      {QLocale::c(), false},
  };
  for (const auto& c : cases) {
    QTranslator translator;
    EXPECT_EQ(translator.load(c.locale, QStringLiteral("tessaly"), QStringLiteral("_"), kQmDir), c.loads)
        << c.locale.name().toStdString();
  }
}

TEST(UiText, InstalledTranslatorTurnsTheTextsEnglishAndRemovedItChinese) {
  App();
  QTranslator english;
  ASSERT_TRUE(english.load(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("tessaly"),
                           QStringLiteral("_"), kQmDir));
  EXPECT_EQ(UiText("退出"), QStringLiteral("退出"));
  ASSERT_TRUE(QCoreApplication::installTranslator(&english));
  EXPECT_EQ(UiText("退出"), QStringLiteral("Quit"));
  EXPECT_EQ(UiText(std::string("频谱条颜色")), QStringLiteral("Bar Colour"));
  // Texts that are not ours to translate stay as they are.
  EXPECT_EQ(UiText("20 %"), QStringLiteral("20 %"));
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(UiText("退出"), QStringLiteral("退出"));
}

}  // namespace
