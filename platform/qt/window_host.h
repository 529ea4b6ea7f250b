// The window host on Qt Widgets: the meter's top-level window, the states
// the program keeps on it, its timers, the close request, the tray icon and
// the popup menus.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <atomic>
#include <chrono>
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

  bool Present(const Surface& source, Size size, std::optional<COLORREF> colourKey) override;
  bool PresentFullScreen(const Surface& source, Size size) override;
  void SetOpacity(std::uint8_t alpha) override { opacity_.store(alpha); }
  void SetStayOnTop(bool onTop) override;
  void SetClickThrough(bool clickThrough) override;
  void SetSkipTaskbar(bool skip) override;
  void EnterFullScreen(Rect monitor) override;
  void LeaveFullScreen(Rect rect) override;
  void MoveWindow(int x, int y, int width, int height) override;
  std::optional<Point> WindowPosition() const override;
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
  void SkipTimerTicks(unsigned id, unsigned ticks) override;
  void EndTimerSkip(unsigned id, std::chrono::steady_clock::time_point since) override;
  void PostClose() override;
  void EndDialog() override;
  void AddTrayIcon(unsigned id, const std::string& tip) override;
  void RemoveTrayIcon(unsigned id) override;
  bool IsSystemTrayAvailable() const override;
  bool HasWindowControl() const override;
  int TrackPopupMenu(const Menu& menu, Point at) override;
  void RunAboutBox() override;

 private:
  bool OnUiThread() const;
  template <typename F>
  void RunOnUi(F&& f);
  bool Submit(std::unique_ptr<LayeredFrame> frame, const Surface& source);
  void TakePendingFrame();
  // source: the surface to take the pixels from, on the UI thread; without
  // it the frame's own image.
  void ApplyFrame(const LayeredFrame& frame, const Surface* source);
  // The window covers target as the desktop's full screen.
  void ShowFullScreen(const QRect& target);
  void ApplyColorKeyMask(QRgb key, ChangedRows changed);
  void ClearColorKeyMask();
  // Where the window takes clicks: nowhere while click-through is on, else
  // the colour key's shown pixels while colour-keyed, else everywhere.
  void ApplyInputArea();
  // The states the program keeps, told to the window manager again: a window
  // manager forgets them when the window is unmapped.
  void StatesBeforeShow();
  void AssertStatesWhileMapped();
  void SetWindowFlag(Qt::WindowType flag, bool on);
  // The tray's exported menu after anything the user did: every change of a
  // choice comes from such an event.
  void ChoicesMayHaveChanged();
  // Every close request (the program's, the window manager's, a signal's)
  // ends here on the UI thread.
  void DeliverClose();
  void DeliverPendingClose();
  bool InNestedHandler() const;

  // What the program gave (events_), and what the window and the tray call:
  // the same, followed by ChoicesMayHaveChanged where a choice can change.
  QtWindowEvents events_;
  QtWindowEvents delivered_;
  std::unique_ptr<QtMeterWindow> window_;
  std::unique_ptr<QtTrayIcon> tray_;
  // Removed icons live on until the host goes: a removal can come from inside
  // the icon's own click handler.
  std::vector<std::unique_ptr<QtTrayIcon>> removedTrays_;
  QImage trayIcon_;

  // The states the program keeps on the window; on X11 the host alone tells
  // them to the window manager, so no change of one can drop another.
  bool stayOnTop_ = false;
  bool skipTaskbar_ = false;
  bool clickThrough_ = false;
  // Full screen: the monitor to cover, from EnterFullScreen on; whether the
  // window covers it yet (from the first full-screen present on).
  std::optional<QRect> fullScreenMonitor_;
  bool fullScreenShown_ = false;
  std::atomic<std::uint64_t> modeGeneration_{0};
  std::atomic<std::uint8_t> opacity_{255};

  // Mapped and placed by the window manager since the last show: only then
  // does the desktop's answer for its position hold.
  bool placed_ = false;
  // The last position that held, in logical pixels.
  mutable std::optional<QPoint> lastPosition_;

  LayeredFrameMailbox mailbox_;
  // The surface whose last present the window's picture holds, so that the
  // next present of it need copy only its damage; null when none does.
  const Surface* damageBase_ = nullptr;
  ColorKeyShape keyShape_;  // the colour-key shape in force, if any
  // With an alpha channel, where the colour-keyed window takes clicks; none
  // when not colour-keyed.
  std::optional<QRegion> keyedInput_;
  std::uint8_t alpha_ = 255;

  // A timer request carries the sequence number of its call; a kill cancels
  // every earlier request for its id, even one still on its way to the UI.
  std::atomic<std::uint64_t> timerSequence_{1};
  std::map<unsigned, std::uint64_t> timerKilledAt_;
  // A window timer: its ticks come from a repeating timer, except while a
  // skip lets some go by, when a single shot brings the tick after them.
  struct WindowTimer {
    std::chrono::milliseconds interval{0};
    QTimer ticks;
    QTimer skipEnd;
    std::chrono::steady_clock::time_point lastTick{};  // when the last tick arrived
    bool skipping = false;
    unsigned passing = 0;  // the ticks the skip in force lets go by
  };
  static void StopTimer(WindowTimer& timer);
  // Ends a skip with a tick now, `passed` ticks having gone by, and the
  // ticks after it on time again.
  void ResumeTicks(unsigned id, WindowTimer& timer, unsigned passed);
  void DeliverTick(unsigned id, WindowTimer& timer, unsigned passed);
  // Ends timer's skip with the tick due after `passed` ticks: at that tick's
  // time, or at once when it is due already.
  void EndSkipAfter(WindowTimer& timer, unsigned passed);
  std::map<unsigned, std::unique_ptr<WindowTimer>> timers_;

  std::atomic<bool> ended_{false};
  // Menus and boxes of ours running their own event loop right now.
  int nested_ = 0;
  // A close that came while a handler was on the stack, held until it returns.
  bool closePending_ = false;
};
