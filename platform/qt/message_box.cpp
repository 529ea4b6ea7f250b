#include "platform/qt/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QString>
#include <QThread>

#include "platform/qt/ui_text.h"

namespace {

void MakeRoomForTheCaption(QMessageBox& box) {
  const QString caption = box.windowTitle();
  // A short text makes a box so narrow that the window manager shortens the
  // caption: leave room beside it for the title bar's icon, its buttons and
  // their padding, a few lines' height each.
  const QFontMetrics metrics(box.font());
  const int width = metrics.horizontalAdvance(caption) + 12 * metrics.height();
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void RunWarningBox(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessaly"), text, QMessageBox::Ok);
  MakeRoomForTheCaption(box);
  box.exec();
}

}  // namespace

void ShowWarningBox(const char* text) {
  const QString message = UiText(text);
  if (qApp == nullptr) return;
  if (QThread::currentThread() == qApp->thread()) {
    RunWarningBox(message);
  } else {
    QMetaObject::invokeMethod(qApp, [message] { RunWarningBox(message); }, Qt::QueuedConnection);
  }
}

void ShowFinalWarningBox(const QString& text) {
  if (qApp == nullptr) return;
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessaly"), text, QMessageBox::Ok);
  MakeRoomForTheCaption(box);
  box.setWindowModality(Qt::ApplicationModal);
  QObject::connect(&box, &QMessageBox::finished, qApp, [] { QCoreApplication::quit(); });
  box.show();
  QApplication::exec();
}
