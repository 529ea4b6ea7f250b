// The meter's top-level window: shows the last presented picture and turns
// mouse, keys and the close request into the program's events.
#pragma once
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/qt/layered_frame.h"
#include "platform/qt/window_events.h"

class QtMeterWindow final : public QWidget {
 public:
  explicit QtMeterWindow(const QtWindowEvents& events);

  // The picture to show: the top-left size of the surface, or a picture made
  // elsewhere. Only the rows that changed are repainted, by PaintChanged;
  // they are returned.
  ChangedRows SetContent(const Surface& source, Size size);
  // The same when the picture already shows source as it was before its
  // damage: only the damaged areas are read and compared.
  ChangedRows SetDamagedContent(const Surface& source);
  ChangedRows SetContent(const QImage& image);
  const QImage& Content() const { return content_; }
  // Paints what the calls above and SetCutOut changed, before returning: the
  // caller first finishes the frame's shape, and the paint costs no trip
  // through the event loop.
  void PaintChanged();

  // Shows the top-left size of source with no picture of its own: at full
  // screen that picture would cost 4 bytes a screen pixel beside Qt's own
  // copy. The window paints straight from source, now and whenever it must
  // paint again, until it is given other content or ends, so source must
  // live that long and be drawn on this thread only. Repaints only source's
  // damage when it already shows source at this size.
  void ShowSurface(const Surface& source, Size size);
  bool ShowsSurface(const Surface& source, Size size) const {
    return surface_ == &source && surfaceSize_ == QSize(size.cx, size.cy);
  }

  // Gives the window an alpha channel; only before its native window exists.
  void UseAlphaChannel() { setAttribute(Qt::WA_TranslucentBackground); }
  bool HasAlphaChannel() const { return testAttribute(Qt::WA_TranslucentBackground); }
  // The part of the picture cut out of the window's shape. With an alpha
  // channel it is also painted fully transparent, for compositors that show
  // a window's pixels regardless of its shape; without one, nothing to do.
  // Painted by PaintChanged.
  void SetCutOut(const QRegion& cutOut);

  // Arms a move for the press in progress: it starts once the mouse moves
  // with the button held, so that a click or a double-click never hands the
  // pointer to the window manager.
  void ArmMove();

  // Runs f once, on the first paint after this call: by then the window is
  // mapped and in the window manager's hands.
  void AfterNextPaint(std::function<void()> f) { afterPaint_ = std::move(f); }

  // After EndDialog a close request is no longer the program's business.
  void SetEnded() {
    ended_ = true;
    surface_ = nullptr;
  }
  // Where the window manager's close request goes.
  void SetCloseRequest(std::function<void()> f) { closeRequest_ = std::move(f); }
  // Called whenever the window has moved on the desktop.
  void SetMoved(std::function<void()> f) { moved_ = std::move(f); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Armed: pressed, not moved yet. Requested: the window manager was asked to
  // take over. ByHand: there is no window manager to ask.
  enum class Drag { None, Armed, Requested, ByHand };

  ChangedRows MarkChanged(ChangedRows rows);
  // The image this paint lands in, when the picture's pixels can be written
  // there as they are; offset as QWidget::redirected gives it.
  QImage* PaintTarget(QPoint* offset) const;
  // Paints the area from the picture by copying its pixels; false when the
  // painter must (a surface shown, or a target that is not a plain image).
  bool PaintInPlace(const QRegion& area);
  // Where the picture is kept in a surface of the program's.
  void PaintFromSurface(QPainter& painter, const QRect& area) const;

  const QtWindowEvents& events_;
  QImage content_;  // Format_RGB32, kept from frame to frame
  const Surface* surface_ = nullptr;  // shown instead of content_ when set
  QSize surfaceSize_;
  QRegion cutOut_;   // painted transparent; empty without an alpha channel
  QRegion changed_;  // waiting for PaintChanged
  Drag drag_ = Drag::None;
  QPoint pressGlobal_;
  QPoint pressWindowPos_;
  bool ended_ = false;
  std::function<void()> afterPaint_;
  std::function<void()> closeRequest_;
  std::function<void()> moved_;
};
