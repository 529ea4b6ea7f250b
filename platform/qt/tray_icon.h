// The tray icon, reporting its clicks as the mouse messages of a tray
// callback, with the program's tray menu attached so that every kind of tray
// host can show it.
#pragma once
#include <QImage>
#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>

#include "platform/qt/window_events.h"

class QtTrayIcon final {
 public:
  QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events);
  QtTrayIcon(const QtTrayIcon&) = delete;
  QtTrayIcon& operator=(const QtTrayIcon&) = delete;

  // Removes the icon; a command chosen from its menu that has not run yet is
  // dropped.
  void Hide() {
    removed_ = true;
    icon_.hide();
  }
  // Brings the menu's labels, check marks and enabled states up to date.
  void RefreshMenu();
  // Whether the icon went to a StatusNotifier host over D-Bus rather than
  // into an XEmbed tray.
  bool StatusNotifier() const { return statusNotifier_; }

 private:
  void Activated(QSystemTrayIcon::ActivationReason reason);
  void Chosen(int command);

  unsigned iconId_;
  const QtWindowEvents& events_;
  bool statusNotifier_ = false;
  bool removed_ = false;
  // Outlives the icon, which only borrows it.
  QMenu menu_;
  QSystemTrayIcon icon_;
};
