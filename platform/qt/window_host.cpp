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
    : window_(std::make_unique<QtMeterWindow>(events_)), trayIcon_(icon) {
  window_->SetCloseRequest([this] { DeliverClose(); });
  window_->resize(clientSize.cx, clientSize.cy);
  window_->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  // Xwayland hands the window's pixels to the compositor whatever the shape:
  // the colour key's cut-out must be transparent in the pixels themselves.
  if (IsXwayland()) window_->UseAlphaChannel();
  // The native window exists from here on, so that flags change in place.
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

bool QtWindowHost::UpdateLayered(const Surface& source, Size size, const Point* destination, COLORREF key,
                                 BlendFunction blend, unsigned flags) {
  auto frame = std::make_unique<LayeredFrame>();
  frame->geometryGeneration = geometryGeneration_.load();
  frame->size = QSize(std::max(size.cx, 0), std::max(size.cy, 0));
  if (destination != nullptr) frame->destination = QPoint(destination->x, destination->y);
  frame->colorKeyed = (flags & ULW_COLORKEY) != 0;
  frame->key = qRgb(RedOf(key), GreenOf(key), BlueOf(key));
  frame->alpha = (flags & ULW_COLORKEY) != 0 ? 255 : blend.SourceConstantAlpha;

  if (OnUiThread()) {
    // Anything still waiting from another thread is older than this. The
    // pixels go straight into the window's picture: no copy in between.
    if (mailbox_.Take()) damageBase_ = nullptr;
    ApplyFrame(*frame, &source);
    return true;
  }
  frame->image = CopySurfacePixels(source, size);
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
  // A frame that places the window, made before the window was last moved
  // here, belongs to the mode that the move left: the next present follows.
  if (frame.destination && frame.geometryGeneration != geometryGeneration_.load()) {
    damageBase_ = nullptr;
    return;
  }
  if (frame.destination) {
    if (window_->geometry() != QRect(*frame.destination, size)) {
      window_->setGeometry(QRect(*frame.destination, size));
      GeometryChanged();
    }
  } else if (window_->size() != size) {
    window_->resize(size);
    GeometryChanged();
  }

  if (frame.alpha != alpha_) {
    alpha_ = frame.alpha;
    window_->setWindowOpacity(alpha_ / 255.0);
  }
  // Before the new content is painted, which would otherwise paint the old
  // cut-out transparent once more.
  if (!frame.colorKeyed && keyShape_.InForce()) ClearColorKeyMask();
  ChangedRows changed;
  if (source != nullptr && frame.destination && !frame.colorKeyed) {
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
    ApplyKeyedInputShape();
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
    if (!clickThrough_) SetX11InputShape(window_.get(), nullptr);
  } else {
    window_->clearMask();
  }
}

void QtWindowHost::ApplyKeyedInputShape() {
  // Click-through takes all input away: it wins while on.
  if (keyedInput_ && !clickThrough_) SetX11InputShape(window_.get(), &*keyedInput_);
}

void QtWindowHost::SetWindowFlag(Qt::WindowType flag, bool on) {
  QWindow* handle = window_->windowHandle();
  // Through the native window the flag changes in place; the widget's own
  // setter would make a new window.
  handle->setFlag(flag, on);
  window_->overrideWindowFlags(handle->flags());
}

void QtWindowHost::GeometryChanged() {
  // Qt fixes the input area at the window's size when click-through goes
  // off; after a resize it must be set again.
  if (!clickThrough_ && inputAreaFixed_) {
    SetWindowFlag(Qt::WindowTransparentForInput, true);
    SetWindowFlag(Qt::WindowTransparentForInput, false);
    ApplyKeyedInputShape();
  }
}

void QtWindowHost::SetExStyle(std::uint32_t style) {
  const bool clickThrough = (style & WS_EX_TRANSPARENT) != 0;
  if (clickThrough != clickThrough_) {
    SetWindowFlag(Qt::WindowTransparentForInput, clickThrough);
    clickThrough_ = clickThrough;
    inputAreaFixed_ = true;
    ApplyKeyedInputShape();
  }
  const bool tool = (style & WS_EX_TOOLWINDOW) != 0;
  if (tool != ((exStyle_ & WS_EX_TOOLWINDOW) != 0) && window_->isVisible()) SetSkipTaskbarWhileMapped(window_.get(), tool);
  exStyle_ = style;
}

void QtWindowHost::SetTopmostBand(bool topmost) {
  topmost_ = topmost;
  // Qt's stay-on-top flag would make a new X window on the next show: on
  // X11 the state goes to the window manager directly, now if the window is
  // shown, else with the next show.
  if (!IsX11Desktop()) {
    SetWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  } else if (window_->isVisible()) {
    SetAboveWhileMapped(window_.get(), topmost);
  }
}

void QtWindowHost::MoveWindow(int x, int y, int width, int height) {
  // A destination presented before this move is out of date.
  geometryGeneration_.fetch_add(1);
  window_->setGeometry(x, y, width, height);
  GeometryChanged();
}

Rect QtWindowHost::GetWindowRect() const {
  QRect g = window_->geometry();
  QPoint onScreen;
  if (QueryX11Position(window_.get(), &onScreen)) g.moveTopLeft(onScreen);
  return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

Rect QtWindowHost::GetClientRect() const { return {0, 0, window_->width(), window_->height()}; }

void QtWindowHost::BeginSystemMove() { window_->ArmMove(); }

bool QtWindowHost::IsVisible() const { return window_->isVisible(); }

void QtWindowHost::Show() {
  if (window_->isVisible()) return;
  // The window manager forgets a window's states when it is hidden.
  if ((exStyle_ & WS_EX_TOOLWINDOW) != 0) AddSkipTaskbarBeforeShow(window_.get());
  SetAboveBeforeShow(window_.get(), topmost_);
  // A window manager that frames the window takes over the input area of a
  // click-through window only when it changes while managed (openbox does
  // so): set it once more when the window is on screen.
  window_->AfterNextPaint([this] {
    if (!clickThrough_) return;
    SetWindowFlag(Qt::WindowTransparentForInput, false);
    SetWindowFlag(Qt::WindowTransparentForInput, true);
  });
  window_->show();
  // A tray host that keeps the exported menu shows the first item's new label.
  if (tray_) tray_->RefreshMenu();
}

void QtWindowHost::Hide() {
  window_->hide();
  if (tray_) tray_->RefreshMenu();
}

void QtWindowHost::SetForeground() {
  if (!window_->isVisible()) return;
  window_->raise();
  window_->activateWindow();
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
    std::unique_ptr<QTimer>& timer = timers_[id];
    if (!timer) {
      timer = std::make_unique<QTimer>();
      timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer.get(), &QTimer::timeout, window_.get(), [this, id] {
        if (events_.timer) events_.timer(id);
      });
    }
    timer->start(static_cast<int>(ms));
  });
}

void QtWindowHost::KillTimer(unsigned id) {
  const std::uint64_t sequence = timerSequence_.fetch_add(1);
  RunOnUi([this, id, sequence] {
    std::uint64_t& killedAt = timerKilledAt_[id];
    if (sequence > killedAt) killedAt = sequence;
    if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
  });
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

void QtWindowHost::EndDialog(int) {
  ended_.store(true);
  for (auto& [id, timer] : timers_) timer->stop();
  window_->SetEnded();
  window_->hide();
  QCoreApplication::exit(0);
}

void QtWindowHost::NotifyIconAdd(const NotifyIconData& data) {
  tray_ = std::make_unique<QtTrayIcon>(data.uID, trayIcon_, QString::fromStdString(data.szTip), events_);
  tray_->SetHandlersDone([this] { DeliverPendingClose(); });
}

void QtWindowHost::NotifyIconDelete(const NotifyIconData&) {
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
  const int command = RunPopupMenu(menu, QPoint(at.x, at.y));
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
