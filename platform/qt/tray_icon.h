// The tray icon, reporting what the user does to it as tray events, with the
// program's tray menu exported to StatusNotifier hosts that show it
// themselves.
#pragma once
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

#include "platform/qt/status_notifier_point.h"
#include "platform/qt/window_events.h"

class QtTrayIcon final {
 public:
  QtTrayIcon(unsigned iconId, const QImage& picture, const QString& tip, const QtWindowEvents& events);
  ~QtTrayIcon();
  QtTrayIcon(const QtTrayIcon&) = delete;
  QtTrayIcon& operator=(const QtTrayIcon&) = delete;

  // Removes the icon; a command chosen from its menu that has not run yet is
  // dropped.
  void Hide() {
    removed_ = true;
    icon_.hide();
  }
  // Brings the exported menu's labels, check marks and enabled states, its
  // submenus' included, up to date with the program's choices.
  void RefreshMenu();
  // Whether the icon went to a StatusNotifier host over D-Bus rather than
  // into an XEmbed tray.
  bool StatusNotifier() const { return statusNotifier_; }

  // True while one of the icon's own handlers runs, with whatever menu or
  // box it opened: on X11 that handler is the icon widget's mouse event,
  // and hiding or deleting the icon then deletes the widget under it.
  bool InHandler() const { return depth_ > 0; }
  // Called each time the outermost handler has returned to the icon; the
  // icon's own event handler is still on the stack then, so f queues what
  // it does.
  void SetHandlersDone(std::function<void()> f) { handlersDone_ = std::move(f); }

 private:
  // The mouse on the icon's own widget in an XEmbed tray, seen before Qt
  // turns it into activations: Qt reports the right button's press alone
  // and opens a menu on it, where the program acts on the release.
  class XEmbedMouse final : public QObject {
   public:
    explicit XEmbedMouse(QtTrayIcon& icon) : icon_(icon) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    QtTrayIcon& icon_;
  };

  void Activated(QSystemTrayIcon::ActivationReason reason);
  void Report(const TrayEvent& event);
  void Chosen(int command);

  unsigned iconId_;
  const QtWindowEvents& events_;
  bool statusNotifier_ = false;
  bool removed_ = false;
  // Exported to a StatusNotifier host; outlives the icon, which only
  // borrows it.
  QMenu menu_;
  int depth_ = 0;
  std::function<void()> handlersDone_;
  XEmbedMouse xembedMouse_{*this};
  // Only while the icon is a StatusNotifier item.
  std::optional<StatusNotifierPoint> menuPoint_;
  QSystemTrayIcon icon_;
};
