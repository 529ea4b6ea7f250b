#include "platform/qt/window_host.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "platform/qt/meter_window.h"
#include "platform/qt/popup_menu.h"
#include "platform/qt/tray_icon.h"
#include "platform/qt/x11_window_state.h"
#include "platform/surface.h"

namespace {

// Ends the event loops of the menus and boxes that are open, so that the
// handlers that opened them return.
void CloseOpenPopups() {
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) break;
    popup->close();
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) dialog->reject();
  }
}

}  // namespace

QtWindowHost::QtWindowHost(Size clientSize, const QImage& icon)
    : window_(std::make_unique<QtMeterWindow>(delivered_)), trayIcon_(icon) {
  delivered_.leftButtonDown = [this](Point p) {
    if (events_.leftButtonDown) events_.leftButtonDown(p);
  };
  delivered_.leftButtonDoubleClick = [this](Point p) {
    if (events_.leftButtonDoubleClick) events_.leftButtonDoubleClick(p);
    ChoicesMayHaveChanged();
  };
  delivered_.keyDown = [this](WindowKey key) {
    const bool consumed = events_.keyDown && events_.keyDown(key);
    ChoicesMayHaveChanged();
    return consumed;
  };
  delivered_.contextMenu = [this](Point p) {
    if (events_.contextMenu) events_.contextMenu(p);
    ChoicesMayHaveChanged();
  };
  delivered_.timer = [this](unsigned id) {
    if (events_.timer) events_.timer(id);
  };
  delivered_.trayNotify = [this](unsigned id, const TrayEvent& event) {
    if (events_.trayNotify) events_.trayNotify(id, event);
    ChoicesMayHaveChanged();
  };
  delivered_.trayMenu = [this] { return events_.trayMenu ? events_.trayMenu() : Menu{}; };
  delivered_.trayCommand = [this](int command) {
    if (events_.trayCommand) events_.trayCommand(command);
    ChoicesMayHaveChanged();
  };
  window_->SetCloseRequest([this] { DeliverClose(); });
  window_->SetMoved([this] {
    // Qt follows the window manager's moves in logical pixels; until the
    // window is placed its idea of the position is only what was asked for.
    if (placed_ && window_->isVisible()) lastPosition_ = window_->pos();
  });
  window_->resize(clientSize.cx, clientSize.cy);
  window_->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  // Xwayland hands the window's pixels to the compositor whatever the shape:
  // the colour key's cut-out must be transparent in the pixels themselves.
  if (IsXwayland()) window_->UseAlphaChannel();
  // The native window exists from here on, so that its states can be set
  // before it is first shown.
  window_->winId();
}

QtWindowHost::~QtWindowHost() {
  timers_.clear();
  tray_.reset();
  removedTrays_.clear();
}

QWidget* QtWindowHost::Widget() const { return window_.get(); }

bool QtWindowHost::OnUiThread() const { return QThread::currentThread() == window_->thread(); }

template <typename F>
void QtWindowHost::RunOnUi(F&& f) {
  if (OnUiThread())
    f();
  else
    QMetaObject::invokeMethod(window_.get(), std::forward<F>(f), Qt::QueuedConnection);
}

bool QtWindowHost::Present(const Surface& source, Size size, std::optional<COLORREF> colourKey) {
  auto frame = std::make_unique<LayeredFrame>();
  frame->colorKeyed = colourKey.has_value();
  if (colourKey) frame->key = qRgb(RedOf(*colourKey), GreenOf(*colourKey), BlueOf(*colourKey));
  // A colour-keyed picture shows every pixel it keeps fully opaque.
  frame->alpha = colourKey ? 255 : opacity_.load();
  frame->size = QSize(std::max(size.cx, 0), std::max(size.cy, 0));
  return Submit(std::move(frame), source);
}

bool QtWindowHost::PresentFullScreen(const Surface& source, Size size) {
  auto frame = std::make_unique<LayeredFrame>();
  frame->fullScreen = true;
  frame->alpha = opacity_.load();
  frame->size = QSize(std::max(size.cx, 0), std::max(size.cy, 0));
  return Submit(std::move(frame), source);
}

bool QtWindowHost::Submit(std::unique_ptr<LayeredFrame> frame, const Surface& source) {
  frame->modeGeneration = modeGeneration_.load();
  if (OnUiThread()) {
    // Anything still waiting from another thread is older than this. The
    // pixels go straight into the window's picture: no copy in between.
    if (mailbox_.Take()) damageBase_ = nullptr;
    ApplyFrame(*frame, &source);
    return true;
  }
  frame->image = CopySurfacePixels(source, Size{frame->size.width(), frame->size.height()});
  if (mailbox_.Put(std::move(frame)))
    QMetaObject::invokeMethod(window_.get(), [this] { TakePendingFrame(); }, Qt::QueuedConnection);
  return true;
}

void QtWindowHost::TakePendingFrame() {
  if (std::unique_ptr<LayeredFrame> frame = mailbox_.Take()) {
    damageBase_ = nullptr;
    ApplyFrame(*frame, nullptr);
  }
}

void QtWindowHost::ApplyFrame(const LayeredFrame& frame, const Surface* source) {
  const QSize size = frame.size;
  // A frame made for the mode the window has just left, or before it was
  // entered or left, is dropped: the next present follows.
  if (frame.modeGeneration != modeGeneration_.load() || frame.fullScreen != fullScreenMonitor_.has_value()) {
    damageBase_ = nullptr;
    return;
  }
  if (frame.fullScreen) {
    const QRect target(fullScreenMonitor_->topLeft(), size);
    if (!fullScreenShown_) ShowFullScreen(target);
  } else if (window_->size() != size) {
    window_->resize(size);
  }

  if (frame.alpha != alpha_) {
    alpha_ = frame.alpha;
    window_->setWindowOpacity(alpha_ / 255.0);
  }
  // Before the new content is painted, which would otherwise paint the old
  // cut-out transparent once more.
  if (!frame.colorKeyed && keyShape_.InForce()) ClearColorKeyMask();
  ChangedRows changed;
  if (source != nullptr && frame.fullScreen) {
    // Full screen: painted from the surface, with no picture kept.
    window_->ShowSurface(*source, Size{size.width(), size.height()});
  } else if (source != nullptr && source == damageBase_ && window_->Content().size() == size) {
    // The picture shows the surface as it was when last presented, and the
    // presenter clears the surface's damage after each present: the damage
    // is all that can differ.
    changed = window_->SetDamagedContent(*source);
  } else {
    changed = source != nullptr ? window_->SetContent(*source, Size{size.width(), size.height()})
                                : window_->SetContent(frame.image);
  }
  // Only a picture that holds the whole surface can follow its damage.
  const Bitmap* bitmap = source != nullptr ? source->SelectedBitmap() : nullptr;
  damageBase_ = bitmap != nullptr && size.width() <= bitmap->Width() && size.height() <= bitmap->Height() ? source
                                                                                                          : nullptr;
  // The shape follows the picture: it can change only where a pixel did.
  if (frame.colorKeyed) ApplyColorKeyMask(frame.key, changed);
  window_->PaintChanged();
}

void QtWindowHost::ShowFullScreen(const QRect& target) {
  fullScreenShown_ = true;
  if (!HasWindowControl()) {
    // Native Wayland: the compositor's own full screen, on the output that
    // holds the window.
    window_->setGeometry(target);
    window_->setWindowState(window_->windowState() | Qt::WindowFullScreen);
    if (window_->isVisible()) window_->activateWindow();
    return;
  }
  if (IsX11Desktop() && window_->isVisible()) {
    // The request first, the geometry after it: a window manager that
    // grants full screen saves the place the window has when it reads the
    // request and puts the window back there on leaving, so the window must
    // still be at its own place then, not at the monitor's corner.
    // A plain window covers a monitor where a utility window may not
    // (mutter and openbox grant full screen to normal windows only).
    SetX11WindowType(window_.get(), false);
    SetStateWhileMapped(window_.get(), kStateFullScreen, true);
  }
  // What a window manager without full screen, or one that grants it to no
  // window of this kind, goes by; it reaches one that did grant it after
  // the request, when the window covers the monitor already.
  window_->setGeometry(target);
  if (IsX11Desktop() && window_->isVisible()) {
    // The keyboard too, so that Esc leaves full screen without a click
    // first, however full screen was chosen.
    window_->raise();
    ActivateX11Window(window_.get());
  }
}

void QtWindowHost::ApplyColorKeyMask(QRgb key, ChangedRows changed) {
  // Key pixels are cut out of the window: unseen, and clicks on them reach
  // whatever lies below.
  if (!keyShape_.Update(window_->Content(), key, changed)) return;
  QRegion shown = keyShape_.Region();
  if (window_->HasAlphaChannel()) {
    // Where the window has an alpha channel the cut-out is transparent
    // pixels, and only the clicks need a shape: a compositor that shows
    // the pixels regardless of the shape would show what they last held.
    window_->SetCutOut(QRegion(window_->rect()) - shown);
    keyedInput_ = std::move(shown);
    ApplyInputArea();
    return;
  }
  // An empty shape would mean no shape at all, the whole window shown; a
  // shape outside the window shows nothing.
  if (shown.isEmpty()) shown = QRegion(-1, -1, 1, 1);
  window_->setMask(shown);
}

void QtWindowHost::ClearColorKeyMask() {
  keyShape_.Reset();
  if (window_->HasAlphaChannel()) {
    window_->SetCutOut(QRegion());
    keyedInput_.reset();
    ApplyInputArea();
  } else {
    window_->clearMask();
  }
}

void QtWindowHost::ApplyInputArea() {
  if (!IsX11Desktop()) {
    SetWindowFlag(Qt::WindowTransparentForInput, clickThrough_);
    return;
  }
  // The input shape straight on the X window: Qt's flag for it would make Qt
  // send its own idea of the window's states, which drops the ones it does
  // not keep (on top among them).
  const QRegion nowhere;
  if (clickThrough_) {
    SetX11InputShape(window_.get(), &nowhere);
  } else if (keyedInput_) {
    SetX11InputShape(window_.get(), &*keyedInput_);
  } else {
    SetX11InputShape(window_.get(), nullptr);
  }
}

void QtWindowHost::SetWindowFlag(Qt::WindowType flag, bool on) {
  QWindow* handle = window_->windowHandle();
  if (handle == nullptr || handle->flags().testFlag(flag) == on) return;
  // Through the native window the flag changes in place; the widget's own
  // setter would make a new window.
  handle->setFlag(flag, on);
  window_->overrideWindowFlags(handle->flags());
}

void QtWindowHost::StatesBeforeShow() {
  if (!IsX11Desktop()) return;
  SetX11WindowType(window_.get(), !fullScreenShown_);
  SetStateBeforeShow(window_.get(), kStateSkipTaskbar, skipTaskbar_);
  SetStateBeforeShow(window_.get(), kStateAbove, stayOnTop_);
  SetStateBeforeShow(window_.get(), kStateFullScreen, fullScreenShown_);
}

void QtWindowHost::AssertStatesWhileMapped() {
  if (!IsX11Desktop() || !window_->isVisible()) return;
  SetX11WindowType(window_.get(), !fullScreenShown_);
  SetStateWhileMapped(window_.get(), kStateSkipTaskbar, skipTaskbar_);
  SetStateWhileMapped(window_.get(), kStateAbove, stayOnTop_);
  SetStateWhileMapped(window_.get(), kStateFullScreen, fullScreenShown_);
}

void QtWindowHost::SetStayOnTop(bool onTop) {
  stayOnTop_ = onTop;
  if (!IsX11Desktop()) {
    SetWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  } else if (window_->isVisible()) {
    // A hidden window gets it with the next show.
    SetStateWhileMapped(window_.get(), kStateAbove, onTop);
  }
}

void QtWindowHost::SetClickThrough(bool clickThrough) {
  if (clickThrough == clickThrough_) return;
  clickThrough_ = clickThrough;
  ApplyInputArea();
}

void QtWindowHost::SetSkipTaskbar(bool skip) {
  skipTaskbar_ = skip;
  if (window_->isVisible()) SetStateWhileMapped(window_.get(), kStateSkipTaskbar, skip);
}

void QtWindowHost::EnterFullScreen(Rect monitor) {
  // The window covers the monitor with the first full-screen present, not
  // before: until then it shows what it showed.
  modeGeneration_.fetch_add(1);
  fullScreenMonitor_ = QRect(monitor.left, monitor.top, monitor.Width(), monitor.Height());
  fullScreenShown_ = false;
}

void QtWindowHost::LeaveFullScreen(Rect rect) {
  modeGeneration_.fetch_add(1);
  const bool shown = fullScreenShown_;
  fullScreenMonitor_.reset();
  fullScreenShown_ = false;
  if (shown) {
    if (!HasWindowControl()) {
      window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
    } else if (window_->isVisible()) {
      SetStateWhileMapped(window_.get(), kStateFullScreen, false);
      SetX11WindowType(window_.get(), true);
    }
  }
  window_->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void QtWindowHost::MoveWindow(int x, int y, int width, int height) {
  // A picture presented for the place the window leaves is out of date.
  modeGeneration_.fetch_add(1);
  window_->setGeometry(x, y, width, height);
}

std::optional<Point> QtWindowHost::WindowPosition() const {
  // Before the window manager has placed the window, the X server holds it
  // wherever it was made (0, 0), and a display that is gone answers
  // nothing: the last position that held stands then.
  if (placed_ && window_->isVisible()) {
    QPoint onScreen;
    if (QueryX11Position(window_.get(), &onScreen)) {
      lastPosition_ = onScreen;
    } else if (!IsX11Desktop()) {
      lastPosition_ = window_->pos();
    }
  }
  if (!lastPosition_) return std::nullopt;
  return Point{lastPosition_->x(), lastPosition_->y()};
}

Rect QtWindowHost::GetWindowRect() const {
  QRect g = window_->geometry();
  if (const std::optional<Point> position = WindowPosition()) g.moveTopLeft(QPoint(position->x, position->y));
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

Rect QtWindowHost::GetClientRect() const { return {0, 0, window_->width(), window_->height()}; }

void QtWindowHost::BeginSystemMove() {
  window_->ArmMove();
}

bool QtWindowHost::IsVisible() const { return window_->isVisible(); }

void QtWindowHost::Show() {
  if (window_->isVisible()) return;
  // The window manager forgets a window's states when it is hidden.
  StatesBeforeShow();
  window_->AfterNextPaint([this] {
    // Mapped and in the window manager's hands by now. A window manager
    // that frames the window takes over its input area only when that
    // changes while managed (openbox does so), and one may have taken the
    // states as it pleased at the map: both once more.
    placed_ = true;
    lastPosition_ = window_->pos();
    WindowPosition();
    AssertStatesWhileMapped();
    ApplyInputArea();
    if (fullScreenShown_ && IsX11Desktop()) ActivateX11Window(window_.get());
  });
  window_->show();
  // A tray host that keeps the exported menu shows the first item's new label.
  ChoicesMayHaveChanged();
}

void QtWindowHost::Hide() {
  // A hidden window is where it was hidden.
  WindowPosition();
  placed_ = false;
  window_->hide();
  ChoicesMayHaveChanged();
}

void QtWindowHost::SetForeground() {
  if (!window_->isVisible()) return;
  window_->raise();
  if (IsX11Desktop()) {
    ActivateX11Window(window_.get());
  } else {
    window_->activateWindow();
  }
}

void QtWindowHost::ChoicesMayHaveChanged() {
  if (tray_) tray_->RefreshMenu();
}

Size QtWindowHost::ScreenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  // Up to the far edges of all monitors: a window left on a second monitor
  // beside or below the first lies inside, and the desktop's origin stays 0, 0.
  const QRect desktop = screen->virtualGeometry();
  return {desktop.x() + desktop.width(), desktop.y() + desktop.height()};
}

std::vector<Rect> QtWindowHost::Monitors() const {
  std::vector<Rect> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&monitors](const QScreen* screen) {
    const QRect g = screen->geometry();
    monitors.push_back({g.x(), g.y(), g.x() + g.width(), g.y() + g.height()});
  };
  if (primary != nullptr) add(primary);
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary) add(screen);
  return monitors;
}

Point QtWindowHost::CursorPos() const {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void QtWindowHost::SetTimer(unsigned id, unsigned ms) {
  const std::uint64_t sequence = timerSequence_.fetch_add(1);
  RunOnUi([this, id, ms, sequence] {
    if (ended_.load() || sequence < timerKilledAt_[id]) return;
    std::unique_ptr<WindowTimer>& timer = timers_[id];
    if (!timer) {
      timer = std::make_unique<WindowTimer>();
      WindowTimer* t = timer.get();
      t->ticks.setTimerType(Qt::PreciseTimer);
      t->skipEnd.setTimerType(Qt::PreciseTimer);
      t->skipEnd.setSingleShot(true);
      QObject::connect(&t->ticks, &QTimer::timeout, window_.get(), [this, id, t] { DeliverTick(id, *t, 0); });
      QObject::connect(&t->skipEnd, &QTimer::timeout, window_.get(), [this, id, t] { ResumeTicks(id, *t, t->passing); });
    }
    timer->interval = std::chrono::milliseconds(ms);
    timer->skipping = false;
    timer->skipEnd.stop();
    timer->lastTick = std::chrono::steady_clock::now();
    timer->ticks.start(timer->interval);
  });
}

void QtWindowHost::KillTimer(unsigned id) {
  const std::uint64_t sequence = timerSequence_.fetch_add(1);
  RunOnUi([this, id, sequence] {
    std::uint64_t& killedAt = timerKilledAt_[id];
    if (sequence > killedAt) killedAt = sequence;
    if (auto it = timers_.find(id); it != timers_.end()) StopTimer(*it->second);
  });
}

void QtWindowHost::StopTimer(WindowTimer& timer) {
  timer.skipping = false;
  timer.skipEnd.stop();
  timer.ticks.stop();
}

void QtWindowHost::ResumeTicks(unsigned id, WindowTimer& timer, unsigned passed) {
  timer.skipEnd.stop();
  timer.skipping = false;
  timer.ticks.start(timer.interval);
  DeliverTick(id, timer, passed);
}

void QtWindowHost::DeliverTick(unsigned id, WindowTimer& timer, unsigned passed) {
  timer.lastTick = std::chrono::steady_clock::now();
  if (passed > 0 && events_.timerTicksPassed) events_.timerTicksPassed(id, passed);
  if (events_.timer) events_.timer(id);
}

void QtWindowHost::SkipTimerTicks(unsigned id, unsigned ticks) {
  auto it = timers_.find(id);
  if (ticks == 0 || it == timers_.end() || !it->second->ticks.isActive()) return;
  WindowTimer& timer = *it->second;
  timer.ticks.stop();
  timer.skipping = true;
  EndSkipAfter(timer, ticks);
}

void QtWindowHost::EndTimerSkip(unsigned id, std::chrono::steady_clock::time_point since) {
  RunOnUi([this, id, since] {
    auto it = timers_.find(id);
    if (ended_.load() || it == timers_.end() || !it->second->skipping) return;
    WindowTimer& timer = *it->second;
    // The ticks of the skip in force that fell due by a time, counted from
    // the last one that arrived.
    const auto dueBy = [&timer](std::chrono::steady_clock::time_point when) {
      if (when <= timer.lastTick) return 0u;
      const auto count = static_cast<unsigned>((when - timer.lastTick) / timer.interval);
      return std::min(count, timer.passing);
    };
    const unsigned passed = dueBy(since);
    if (dueBy(std::chrono::steady_clock::now()) > passed) {
      // A tick fell due after the change that ends the skip: it is late.
      ResumeTicks(id, timer, passed);
      return;
    }
    EndSkipAfter(timer, passed);
  });
}

void QtWindowHost::EndSkipAfter(WindowTimer& timer, unsigned passed) {
  timer.passing = passed;
  const auto due = timer.lastTick + timer.interval * (passed + 1);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
  timer.skipEnd.start(std::max(left, std::chrono::milliseconds(0)));
}

void QtWindowHost::PostClose() {
  QMetaObject::invokeMethod(window_.get(), [this] { DeliverClose(); }, Qt::QueuedConnection);
}

bool QtWindowHost::InNestedHandler() const { return nested_ > 0 || (tray_ && tray_->InHandler()); }

void QtWindowHost::DeliverClose() {
  if (ended_.load() || !events_.close) return;
  // The close sequence removes the tray icon and frees what the handlers
  // below use: it waits until they have returned, and the menus and boxes
  // they run are closed so that they do return.
  if (InNestedHandler()) {
    closePending_ = true;
    CloseOpenPopups();
    return;
  }
  events_.close();
}

void QtWindowHost::DeliverPendingClose() {
  if (!closePending_ || InNestedHandler()) return;
  closePending_ = false;
  // Queued: the frame that returned here is still on the stack.
  PostClose();
}

void QtWindowHost::EndDialog() {
  ended_.store(true);
  for (auto& [id, timer] : timers_) StopTimer(*timer);
  window_->SetEnded();
  placed_ = false;
  window_->hide();
  QCoreApplication::exit(0);
}

void QtWindowHost::AddTrayIcon(unsigned id, const std::string& tip) {
  tray_ = std::make_unique<QtTrayIcon>(id, trayIcon_, QString::fromStdString(tip), delivered_);
  tray_->SetHandlersDone([this] { DeliverPendingClose(); });
}

void QtWindowHost::RemoveTrayIcon(unsigned) {
  if (!tray_) return;
  tray_->Hide();
  removedTrays_.push_back(std::move(tray_));
}

bool QtWindowHost::IsSystemTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtWindowHost::HasWindowControl() const {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int QtWindowHost::TrackPopupMenu(const Menu& menu, Point at) {
  ++nested_;
  // The command of the menu before may have hidden the focused window just
  // now (the tray menu's first entry does): this menu opens after the
  // program has lost the foreground, which would close it.
  AwaitFocusLoss();
  // A close that arrived while waiting opens no menu.
  const int command = closePending_ ? 0 : RunPopupMenu(menu, QPoint(at.x, at.y), window_.get());
  --nested_;
  // A close that arrived meanwhile picks no command.
  const int result = closePending_ ? 0 : command;
  DeliverPendingClose();
  return result;
}

void QtWindowHost::RunAboutBox() {
  if (!events_.aboutBox) return;
  ++nested_;
  events_.aboutBox();
  --nested_;
  DeliverPendingClose();
}
