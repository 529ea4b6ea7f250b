#include "platform/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

namespace {

void RunWarningBox(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessaly"), text, QMessageBox::Ok);
  box.exec();
}

}  // namespace

void ShowWarningBox(const char* text) {
  const QString message = QString::fromUtf8(text);
  if (qApp == nullptr) return;
  if (QThread::currentThread() == qApp->thread()) {
    RunWarningBox(message);
  } else {
    QMetaObject::invokeMethod(qApp, [message] { RunWarningBox(message); }, Qt::QueuedConnection);
  }
}
