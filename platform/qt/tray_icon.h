// The tray icon, reporting its clicks as the mouse messages of a tray
// callback.
#pragma once
#include <QImage>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>

#include "platform/qt/window_events.h"

class QtTrayIcon final {
 public:
  QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events);
  QtTrayIcon(const QtTrayIcon&) = delete;
  QtTrayIcon& operator=(const QtTrayIcon&) = delete;

  void Hide() { icon_.hide(); }

  // True while one of the icon's own handlers runs, with whatever menu or
  // box it opened: on X11 that handler is the icon widget's mouse press,
  // and hiding or deleting the icon then deletes the widget under it.
  bool InHandler() const { return depth_ > 0; }
  // Called each time the outermost handler has returned to the icon; the
  // icon's own press handler is still on the stack then, so f queues what
  // it does.
  void SetHandlersDone(std::function<void()> f) { handlersDone_ = std::move(f); }

 private:
  void Activated(QSystemTrayIcon::ActivationReason reason);

  unsigned iconId_;
  const QtWindowEvents& events_;
  int depth_ = 0;
  std::function<void()> handlersDone_;
  QSystemTrayIcon icon_;
};
