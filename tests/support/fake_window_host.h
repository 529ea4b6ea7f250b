// A WindowHost that records what the main window's logic asks of the desktop,
// for tests that run without a display.
#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/window_host.h"

// Setters note what the code under test asked for, and queries answer from fields a test may fill
// in beforehand; no call reaches a real desktop. Calls whose order matters also append a line to
// intents, so a test can compare one sequence across different kinds of call. MoveWindow, Show,
// Hide and the timer calls leave no line there.
class FakeWindowHost : public WindowHost {
 public:
  struct Presented {
    Bitmap pixels;  // copy of the presented rectangle
    Size size;
    bool fullScreen = false;
    std::optional<Rect> monitor;  // full screen: the monitor it covers
    std::optional<COLORREF> colourKey;
    std::uint8_t opacity = 255;  // the opacity the present shows
  };

  // Reports success every time, as does the full-screen present; what was shown is read back
  // through LastPresent.
  bool Present(const Surface& source, Size size, std::optional<COLORREF> colourKey) override {
    Record(source, size, false, colourKey);
    return true;
  }
  bool PresentFullScreen(const Surface& source, Size size) override {
    Record(source, size, true, std::nullopt);
    return true;
  }
  // to_string widens alpha to an int, so 128 is logged as "opacity 128" and not as a character.
  void SetOpacity(std::uint8_t alpha) override {
    opacity.store(alpha);
    intents.push_back("opacity " + std::to_string(alpha));
  }
  void SetStayOnTop(bool onTop) override {
    stayOnTop = onTop;
    ++stayOnTopCalls;
    intents.push_back(onTop ? "on top" : "not on top");
  }
  void SetClickThrough(bool on) override {
    clickThrough = on;
    intents.push_back(on ? "click-through" : "no click-through");
  }
  void SetSkipTaskbar(bool skip) override { skipTaskbar = skip; }
  // Only notes the monitor. The window's rectangle stays as it was until the next full-screen
  // present moves it there in Record.
  void EnterFullScreen(Rect monitor) override {
    std::lock_guard lock(mutex);
    fullScreenMonitor = monitor;
    intents.push_back("full screen");
  }
  // The caller supplies the rectangle to return to; the one from before full screen is not kept
  // here. Clearing the monitor makes later presents keep the window's own corner.
  void LeaveFullScreen(Rect r) override {
    std::lock_guard lock(mutex);
    fullScreenMonitor.reset();
    rect = r;
    intents.push_back("leave full screen");
  }
  // rect holds edges, not a size: MoveWindow(10, 20, 300, 150) gives {10, 20, 310, 170}. The
  // client size is a separate field and does not follow.
  void MoveWindow(int x, int y, int width, int height) override {
    std::lock_guard lock(mutex);
    rect = {x, y, x + width, y + height};
  }
  // With positionTrusted off this is empty, while GetWindowRect still answers, so a test can play
  // a desktop that does not tell a window where it is.
  std::optional<Point> WindowPosition() const override {
    std::lock_guard lock(mutex);
    if (!positionTrusted) return std::nullopt;
    return Point{rect.left, rect.top};
  }
  Rect GetWindowRect() const override {
    std::lock_guard lock(mutex);
    return rect;
  }
  Rect GetClientRect() const override { return {0, 0, client.cx, client.cy}; }
  void BeginSystemMove() override { ++systemMoves; }
  bool IsVisible() const override { return visible; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void SetForeground() override {
    ++foregroundCalls;
    intents.push_back("foreground");
  }
  Size ScreenSize() const override { return screen; }
  // The fallback is built on each call, so a test that changes screen changes the single monitor
  // too; the default is {0, 0, 1280, 800}.
  std::vector<Rect> Monitors() const override {
    return monitors.empty() ? std::vector<Rect>{{0, 0, screen.cx, screen.cy}} : monitors;
  }
  Point CursorPos() const override { return cursor; }
  // One timer is held at a time: setting another id replaces the first.
  void SetTimer(unsigned id, unsigned ms) override {
    timerId.store(id);
    timerMs.store(ms);
  }
  // An id other than the held one stops nothing but is still counted. After SetTimer(1, 40),
  // KillTimer(2) leaves 40 ms in force and KillTimer(1) makes it 0; timerId keeps its value, so
  // timerMs is what tells a stopped timer.
  void KillTimer(unsigned id) override {
    if (timerId.load() == id) timerMs.store(0);
    ++killTimerCalls;
  }
  void SkipTimerTicks(unsigned id, unsigned ticks) override {
    if (timerId.load() == id) skippingTicks.store(ticks);
  }
  // The time point is not recorded. skipEnds counts calls for other ids as well, though those
  // leave the skip in force.
  void EndTimerSkip(unsigned id, std::chrono::steady_clock::time_point) override {
    if (timerId.load() == id) skippingTicks.store(0);
    ++skipEnds;
  }
  void PostClose() override { ++closeRequests; }
  void EndDialog() override { dialogEnded = true; }
  void AddTrayIcon(unsigned id, const std::string& tip) override {
    trayIconId = id;
    trayTip = tip;
  }
  void RemoveTrayIcon(unsigned) override { trayIconId.reset(); }
  bool IsSystemTrayAvailable() const override { return trayAvailable; }
  bool HasWindowControl() const override { return windowControl; }
  // Returns at once with the choice the test put in menuChoice beforehand; no menu loop runs.
  int TrackPopupMenu(const Menu& menu, Point at) override {
    shownMenus.push_back(menu);
    menuPoint = at;
    intents.push_back("menu");
    return menuChoice;
  }
  void RunAboutBox() override { ++aboutBoxes; }

  // The copy is made while the lock is held, so a present on another thread cannot replace it
  // halfway through.
  Presented LastPresent() {
    std::lock_guard lock(mutex);
    return lastPresent;
  }

  // Recorded state; tests set the inputs (screen, client, cursor, ...) directly.
  // The mutex guards what a presenting thread touches: the present and the
  // window's rectangle.
  mutable std::mutex mutex;
  Presented lastPresent;
  std::atomic<int> presentCount{0};
  std::atomic<std::uint8_t> opacity{255};
  bool stayOnTop = false;
  int stayOnTopCalls = 0;
  bool clickThrough = false;
  bool skipTaskbar = false;
  std::optional<Rect> fullScreenMonitor;
  // The intents in the order they were asked for (UI thread only).
  std::vector<std::string> intents;
  Rect rect{50, 50, 50 + 300, 50 + 150};
  bool positionTrusted = true;
  Size client{300, 150};
  int systemMoves = 0;
  bool visible = true;
  int foregroundCalls = 0;
  Size screen{1280, 800};
  std::vector<Rect> monitors;  // empty: one monitor covering screen
  Point cursor{};
  std::atomic<unsigned> timerId{0};
  std::atomic<unsigned> timerMs{0};
  int killTimerCalls = 0;
  // The ticks the last skip in force lets go by; 0 when none is.
  std::atomic<unsigned> skippingTicks{0};
  std::atomic<int> skipEnds{0};
  std::atomic<int> closeRequests{0};
  bool dialogEnded = false;
  std::optional<unsigned> trayIconId;
  std::string trayTip;
  bool trayAvailable = true;
  bool windowControl = true;
  std::vector<Menu> shownMenus;
  Point menuPoint{};
  int menuChoice = 0;
  int aboutBoxes = 0;

 private:
  // Common end of both presents. The pixels are copied before the lock is taken, so a test thread
  // reading the state waits only for the short update at the end.
  void Record(const Surface& source, Size size, bool fullScreen, std::optional<COLORREF> colourKey) {
    Presented p;
    p.pixels.Create(size.cx, size.cy);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) p.pixels.SetPixel(x, y, source.Pixel(x, y));
    p.size = size;
    p.fullScreen = fullScreen;
    p.colourKey = colourKey;
    // A colour-keyed present counts as fully opaque whatever SetOpacity last asked: at opacity 128
    // it records 255 with a key and 128 without.
    p.opacity = colourKey ? 255 : opacity.load();
    std::lock_guard lock(mutex);
    if (fullScreen && fullScreenMonitor) {
      // The full-screen window covers its monitor.
      p.monitor = fullScreenMonitor;
      rect = *fullScreenMonitor;
    }
    // The corner stays and the size follows the present: from {50, 50, 350, 200}, a 400 x 200
    // present gives {50, 50, 450, 250}. In full screen the corner is the monitor's but the extent
    // is still the presented size.
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Raised under the same lock that stores the present, so a test that sees the count rise and
    // then calls LastPresent gets that present or a later one.
    ++presentCount;
    lastPresent = std::move(p);
  }
};
