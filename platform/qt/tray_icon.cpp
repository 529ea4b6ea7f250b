#include "platform/qt/tray_icon.h"

#include <QIcon>
#include <QPixmap>

#include "platform/window_host.h"

QtTrayIcon::QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events)
    : iconId_(iconId), events_(events) {
  icon_.setIcon(QIcon(QPixmap::fromImage(picture)));
  icon_.setToolTip(tip);
  QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                   [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
  icon_.show();
}

void QtTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  if (!events_.trayNotify) return;
  ++depth_;
  switch (reason) {
    case QSystemTrayIcon::DoubleClick: events_.trayNotify(iconId_, WM_LBUTTONDBLCLK); break;
    case QSystemTrayIcon::Context: events_.trayNotify(iconId_, WM_RBUTTONUP); break;
    case QSystemTrayIcon::Trigger: events_.trayNotify(iconId_, WM_LBUTTONUP); break;
    default: break;
  }
  if (--depth_ == 0 && handlersDone_) handlersDone_();
}
