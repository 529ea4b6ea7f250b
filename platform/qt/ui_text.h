// The program's texts at the desktop boundary. They are Chinese in the
// source and stay so, also as the fallback for every language without a
// translation; under a language that has one (Qt's translator, loaded for the
// languages the user's locale asks for) menus and boxes show that instead.
// The meter's pixel-art texts are pictures and stay as drawn.
#pragma once
#include <QString>
#include <QTranslator>
#include <string>

// The context every text of ours is translated in (lupdate's too).
inline constexpr char kUiTextContext[] = "Tessaly";

// source (UTF-8) in the UI's language.
QString UiText(const char* source);
QString UiText(const std::string& source);

// Loads the translation for the UI's languages (QLocale::system()'s
// uiLanguages: LANGUAGE, LC_ALL, LC_MESSAGES, LANG) into translator and
// installs it; false when there is none and the texts stay Chinese. Needs a
// QCoreApplication; translator must outlive its use.
bool InstallUiTranslator(QTranslator& translator);
