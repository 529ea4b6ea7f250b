#include "platform/qt/tray_icon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QIcon>
#include <QPixmap>

#include "platform/qt/popup_menu.h"
#include "platform/window_host.h"

namespace {

// The test Qt makes when it creates the icon: with a StatusNotifier host
// registered the icon goes over D-Bus, even on X11.
bool StatusNotifierHostRegistered() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                         QStringLiteral("org.kde.StatusNotifierWatcher"), bus);
  return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

}  // namespace

QtTrayIcon::QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events)
    : iconId_(iconId), events_(events) {
  icon_.setIcon(QIcon(QPixmap::fromImage(picture)));
  icon_.setToolTip(tip);
  QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                   [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });

  // The menu is built once and then only relabelled: a StatusNotifier host
  // holds on to its items, and Qt exports only the submenus that exist when
  // the menu is attached.
  if (events_.trayMenu) FillMenu(menu_, events_.trayMenu(), [this](int command) { Chosen(command); });
  QObject::connect(&menu_, &QMenu::aboutToShow, &icon_, [this] { RefreshMenu(); });
  if (!menu_.isEmpty()) icon_.setContextMenu(&menu_);

  statusNotifier_ = StatusNotifierHostRegistered();
  icon_.show();
}

void QtTrayIcon::RefreshMenu() {
  if (!events_.trayMenu || menu_.isEmpty()) return;
  if (!UpdateMenu(menu_, events_.trayMenu())) qWarning("tessaly: the tray menu changed its layout; not updated");
}

void QtTrayIcon::Chosen(int command) {
  // Run once the menu has closed and the event that chose the item, a click
  // or a call from the tray host, has unwound: the command may open the
  // about box or remove this very icon.
  QMetaObject::invokeMethod(
      &icon_,
      [this, command] {
        if (removed_ || !events_.trayCommand) return;
        events_.trayCommand(command);
        RefreshMenu();
      },
      Qt::QueuedConnection);
}

void QtTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  if (!events_.trayNotify) return;
  ++depth_;
  switch (reason) {
    case QSystemTrayIcon::DoubleClick:
      events_.trayNotify(iconId_, WM_LBUTTONDBLCLK);
      break;
    case QSystemTrayIcon::Trigger:
      // A StatusNotifier host reports every click as one activation and never
      // a double-click: there the single click is the one that hides and shows.
      events_.trayNotify(iconId_, statusNotifier_ ? WM_LBUTTONDBLCLK : WM_LBUTTONUP);
      break;
    case QSystemTrayIcon::Context:
      // In an XEmbed tray Qt has already opened the attached menu on the
      // press. A StatusNotifier host that asks for a context menu instead of
      // showing the exported one gets it at the pointer.
      if (menu_.isEmpty()) {
        events_.trayNotify(iconId_, WM_RBUTTONUP);
      } else if (statusNotifier_ && !menu_.isVisible()) {
        menu_.popup(QCursor::pos());
      }
      break;
    default:
      break;
  }
  RefreshMenu();
  if (--depth_ == 0 && handlersDone_) handlersDone_();
}
