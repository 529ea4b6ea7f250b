// The tray icon, reporting its clicks as the mouse messages of a tray
// callback, with the program's tray menu attached so that every kind of tray
// host can show it.
#pragma once
#include <QImage>
#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>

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
  void Chosen(int command);

  unsigned iconId_;
  const QtWindowEvents& events_;
  bool statusNotifier_ = false;
  bool removed_ = false;
  // Outlives the icon, which only borrows it.
  QMenu menu_;
  int depth_ = 0;
  std::function<void()> handlersDone_;
  QSystemTrayIcon icon_;
};
