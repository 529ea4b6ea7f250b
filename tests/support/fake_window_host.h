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

class FakeWindowHost : public WindowHost {
 public:
  struct Present {
    Bitmap pixels;  // copy of the presented rectangle
    Size size;
    std::optional<Point> destination;
    COLORREF key = 0;
    BlendFunction blend;
    unsigned flags = 0;
  };

  bool UpdateLayered(const Surface& source, Size size, const Point* destination, COLORREF key, BlendFunction blend,
                     unsigned flags) override {
    Present p;
    p.pixels.Create(size.cx, size.cy);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) p.pixels.SetPixel(x, y, source.Pixel(x, y));
    p.size = size;
    if (destination != nullptr) {
      p.destination = *destination;
      rect.right = destination->x + (rect.right - rect.left);
      rect.bottom = destination->y + (rect.bottom - rect.top);
      rect.left = destination->x;
      rect.top = destination->y;
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    p.key = key;
    p.blend = blend;
    p.flags = flags;
    std::lock_guard lock(mutex);
    ++presentCount;
    lastPresent = std::move(p);
    return true;
  }

  std::uint32_t GetExStyle() const override { return exStyle; }
  void SetExStyle(std::uint32_t style) override { exStyle = style; }
  void SetTopmostBand(bool topmost) override { inTopmostBand = topmost; ++topmostCalls; }
  void MoveWindow(int x, int y, int width, int height) override { rect = {x, y, x + width, y + height}; }
  Rect GetWindowRect() const override { return rect; }
  Rect GetClientRect() const override { return {0, 0, client.cx, client.cy}; }
  void BeginSystemMove() override { ++systemMoves; }
  bool IsVisible() const override { return visible; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void SetForeground() override {}
  Size ScreenSize() const override { return screen; }
  std::vector<Rect> Monitors() const override {
    return monitors.empty() ? std::vector<Rect>{{0, 0, screen.cx, screen.cy}} : monitors;
  }
  Point CursorPos() const override { return cursor; }
  void SetTimer(unsigned id, unsigned ms) override {
    timerId.store(id);
    timerMs.store(ms);
  }
  void KillTimer(unsigned id) override {
    if (timerId.load() == id) timerMs.store(0);
    ++killTimerCalls;
  }
  void PostClose() override { ++closeRequests; }
  void EndDialog(int result) override { dialogResult = result; }
  void NotifyIconAdd(const NotifyIconData& data) override { trayIcon = data; }
  void NotifyIconDelete(const NotifyIconData&) override { trayIcon.reset(); }
  bool IsSystemTrayAvailable() const override { return trayAvailable; }
  bool HasWindowControl() const override { return windowControl; }
  int TrackPopupMenu(const Menu& menu, Point at) override {
    shownMenus.push_back(menu);
    menuPoint = at;
    return menuChoice;
  }
  void RunAboutBox() override { ++aboutBoxes; }

  Present LastPresent() {
    std::lock_guard lock(mutex);
    return lastPresent;
  }

  // Recorded state; tests set the inputs (screen, client, cursor, ...) directly.
  std::mutex mutex;
  Present lastPresent;
  std::atomic<int> presentCount{0};
  std::uint32_t exStyle = WS_EX_TOOLWINDOW;
  bool inTopmostBand = false;
  int topmostCalls = 0;
  Rect rect{50, 50, 50 + 300, 50 + 150};
  Size client{300, 150};
  int systemMoves = 0;
  bool visible = true;
  Size screen{1280, 800};
  std::vector<Rect> monitors;  // empty: one monitor covering screen
  Point cursor{};
  std::atomic<unsigned> timerId{0};
  std::atomic<unsigned> timerMs{0};
  int killTimerCalls = 0;
  std::atomic<int> closeRequests{0};
  std::optional<int> dialogResult;
  std::optional<NotifyIconData> trayIcon;
  bool trayAvailable = true;
  bool windowControl = true;
  std::vector<Menu> shownMenus;
  Point menuPoint{};
  int menuChoice = 0;
  int aboutBoxes = 0;
};
