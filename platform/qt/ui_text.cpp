/*
 * Looks up texts in one shared translation context and installs the translator that supplies them;
 * where no translation matches, the lookup returns the source text itself.
 */
#include "platform/qt/ui_text.h"

#include <QCoreApplication>
#include <QLocale>

QString UiText(const char* source) { return QCoreApplication::translate(kUiTextContext, source); }

QString UiText(const std::string& source) { return UiText(source.c_str()); }

bool InstallUiTranslator(QTranslator& translator) {
  // Built into the program by qt_add_translations, under :/i18n.
  if (!translator.load(QLocale::system(), QStringLiteral("tessaly"), QStringLiteral("_"), QStringLiteral(":/i18n")))
    return false;
  return QCoreApplication::installTranslator(&translator);
}
