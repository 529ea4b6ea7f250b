// The window host on Qt Widgets: the meter's layered top-level window, its
// timers, the close request, the tray icon and the popup menus.
#pragma once
#include <QImage>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/color_key_shape.h"
#include "platform/qt/layered_frame.h"
#include "platform/qt/window_events.h"
#include "platform/window_host.h"

class QtMeterWindow;
class QtTrayIcon;

class QtWindowHost final : public WindowHost {
 public:
  // clientSize is the window's size until the first present; icon is the
  // window's icon and the tray's picture. Needs a QApplication; lives on the UI thread.
  QtWindowHost(Size clientSize, const QImage& icon);
  ~QtWindowHost() override;
  QtWindowHost(const QtWindowHost&) = delete;
  QtWindowHost& operator=(const QtWindowHost&) = delete;

  // Where the window's events go; set before the first event can arrive.
  QtWindowEvents& Events() { return events_; }
  QWidget* Widget() const;
  bool Ended() const { return ended_.load(); }

  bool UpdateLayered(const Surface& source, Size size, const Point* destination, COLORREF key, BlendFunction blend,
                     unsigned flags) override;
  std::uint32_t GetExStyle() const override { return exStyle_; }
  void SetExStyle(std::uint32_t style) override;
  void SetTopmostBand(bool topmost) override;
  void MoveWindow(int x, int y, int width, int height) override;
  Rect GetWindowRect() const override;
  Rect GetClientRect() const override;
  void BeginSystemMove() override;
  bool IsVisible() const override;
  void Show() override;
  void Hide() override;
  void SetForeground() override;
  Size ScreenSize() const override;
  std::vector<Rect> Monitors() const override;
  Point CursorPos() const override;
  void SetTimer(unsigned id, unsigned ms) override;
  void KillTimer(unsigned id) override;
  void PostClose() override;
  void EndDialog(int result) override;
  void NotifyIconAdd(const NotifyIconData& data) override;
  void NotifyIconDelete(const NotifyIconData& data) override;
  bool IsSystemTrayAvailable() const override;
  bool HasWindowControl() const override;
  int TrackPopupMenu(const Menu& menu, Point at) override;
  void RunAboutBox() override;

 private:
  bool OnUiThread() const;
  template <typename F>
  void RunOnUi(F&& f);
  void TakePendingFrame();
  // source: the surface to take the pixels from, on the UI thread; without
  // it the frame's own image.
  void ApplyFrame(const LayeredFrame& frame, const Surface* source);
  void ApplyColorKeyMask(QRgb key, ChangedRows changed);
  void ClearColorKeyMask();
  void ApplyKeyedInputShape();
  void SetWindowFlag(Qt::WindowType flag, bool on);
  void GeometryChanged();
  // Every close request (the program's, the window manager's, a signal's)
  // ends here on the UI thread.
  void DeliverClose();
  void DeliverPendingClose();
  bool InNestedHandler() const;

  QtWindowEvents events_;
  std::unique_ptr<QtMeterWindow> window_;
  std::unique_ptr<QtTrayIcon> tray_;
  // Removed icons live on until the host goes: a removal can come from inside
  // the icon's own click handler.
  std::vector<std::unique_ptr<QtTrayIcon>> removedTrays_;
  QImage trayIcon_;

  std::uint32_t exStyle_ = WS_EX_APPWINDOW;  // the style the window is made with
  bool topmost_ = false;  // in the band above other windows
  bool clickThrough_ = false;
  bool inputAreaFixed_ = false;  // click-through has been switched at least once

  LayeredFrameMailbox mailbox_;
  // The surface whose last present the window's picture holds, so that the
  // next present of it need copy only its damage; null when none does.
  const Surface* damageBase_ = nullptr;
  std::atomic<std::uint64_t> geometryGeneration_{0};
  ColorKeyShape keyShape_;  // the colour-key shape in force, if any
  // With an alpha channel, where the colour-keyed window takes clicks; none
  // when not colour-keyed.
  std::optional<QRegion> keyedInput_;
  std::uint8_t alpha_ = 255;

  // A timer request carries the sequence number of its call; a kill cancels
  // every earlier request for its id, even one still on its way to the UI.
  std::atomic<std::uint64_t> timerSequence_{1};
  std::map<unsigned, std::uint64_t> timerKilledAt_;
  std::map<unsigned, std::unique_ptr<QTimer>> timers_;

  std::atomic<bool> ended_{false};
  // Menus and boxes of ours running their own event loop right now.
  int nested_ = 0;
  // A close that came while a handler was on the stack, held until it returns.
  bool closePending_ = false;
};
