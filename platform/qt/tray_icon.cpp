#include "platform/qt/tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "platform/qt/popup_menu.h"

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

// Qt's widget for the icon in an XEmbed tray, which it names so.
bool IsXEmbedIconWidget(const QObject* object) {
  return object->isWidgetType() && object->objectName() == QLatin1String("QSystemTrayIconSys");
}

}  // namespace

QtTrayIcon::QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events)
    : iconId_(iconId), events_(events) {
  icon_.setIcon(QIcon(QPixmap::fromImage(picture)));
  icon_.setToolTip(tip);
  QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                   [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });

  statusNotifier_ = StatusNotifierHostRegistered();
  if (statusNotifier_) {
    menuPoint_.emplace();
    // The menu is built once and then only relabelled: a StatusNotifier host
    // holds on to its items, and Qt exports only the submenus that exist
    // when the menu is attached.
    if (events_.trayMenu) FillMenu(menu_, events_.trayMenu(), [this](int command) { Chosen(command); });
    QObject::connect(&menu_, &QMenu::aboutToShow, &icon_, [this] { RefreshMenu(); });
    if (!menu_.isEmpty()) icon_.setContextMenu(&menu_);
  } else {
    // In an XEmbed tray the program opens its own menu on the right
    // button's release; an attached menu would open on the press.
    qApp->installEventFilter(&xembedMouse_);
  }
  icon_.show();
}

QtTrayIcon::~QtTrayIcon() {
  if (qApp != nullptr) qApp->removeEventFilter(&xembedMouse_);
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
      },
      Qt::QueuedConnection);
}

void QtTrayIcon::Report(const TrayEvent& event) {
  if (!events_.trayNotify || removed_) return;
  ++depth_;
  events_.trayNotify(iconId_, event);
  if (--depth_ == 0 && handlersDone_) handlersDone_();
}

bool QtTrayIcon::XEmbedMouse::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  if (!IsXEmbedIconWidget(watched)) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  TrayEvent tray;
  tray.at = Point{mouse->globalPosition().toPoint().x(), mouse->globalPosition().toPoint().y()};
  if (mouse->button() == Qt::RightButton) {
    tray.kind = type == QEvent::MouseButtonRelease ? TrayEvent::RightRelease : TrayEvent::RightPress;
  } else if (mouse->button() == Qt::LeftButton && type == QEvent::MouseButtonRelease) {
    tray.kind = TrayEvent::Click;
  } else if (mouse->button() == Qt::LeftButton && type == QEvent::MouseButtonDblClick) {
    tray.kind = TrayEvent::DoubleClick;
  } else {
    // A left press: the click or double-click follows.
    return true;
  }
  icon_.Report(tray);
  // Qt's own handling would report the press as a context request.
  return true;
}

void QtTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  // Only a StatusNotifier host's requests arrive here: in an XEmbed tray the
  // widget's mouse events are taken before Qt turns them into activations.
  if (!statusNotifier_) return;
  TrayEvent event;
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      event.kind = TrayEvent::Activate;
      if (menuPoint_) menuPoint_->Take();
      break;
    case QSystemTrayIcon::DoubleClick:
      event.kind = TrayEvent::DoubleClick;
      break;
    case QSystemTrayIcon::Context: {
      // A host that asks for the menu instead of showing the exported one,
      // where it says; the pointer only when it said nowhere.
      event.kind = TrayEvent::ContextMenu;
      const std::optional<QPoint> asked = menuPoint_ ? menuPoint_->Take() : std::nullopt;
      const QPoint at = asked.value_or(QCursor::pos());
      event.at = Point{at.x(), at.y()};
      // Once the host's call has been answered: the menu runs until the
      // user closes it, and the host waits for the answer meanwhile.
      QMetaObject::invokeMethod(&icon_, [this, event] { Report(event); }, Qt::QueuedConnection);
      return;
    }
    default:
      return;
  }
  Report(event);
}
