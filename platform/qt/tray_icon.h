// The tray icon, reporting its clicks as the mouse messages of a tray
// callback.
#pragma once
#include <QImage>
#include <QString>
#include <QSystemTrayIcon>

#include "platform/qt/window_events.h"

class QtTrayIcon final {
 public:
  QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events);
  QtTrayIcon(const QtTrayIcon&) = delete;
  QtTrayIcon& operator=(const QtTrayIcon&) = delete;

  void Hide() { icon_.hide(); }

 private:
  void Activated(QSystemTrayIcon::ActivationReason reason);

  unsigned iconId_;
  const QtWindowEvents& events_;
  QSystemTrayIcon icon_;
};
