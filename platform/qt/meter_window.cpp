#include "platform/qt/meter_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/surface.h"

namespace {

Point ToPoint(const QPoint& p) { return {p.x(), p.y()}; }

WindowKey KeyOf(const QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return WindowKey::Enter;
  if (key == Qt::Key_Escape) return WindowKey::Escape;
  return WindowKey::Other;
}

}  // namespace

QtMeterWindow::QtMeterWindow(const QtWindowEvents& events)
    // A window of its own, not Qt's tool window: Qt names a tool window
    // transient for a hidden window of Qt's, which mutter rejects as invalid.
    // The utility type that keeps it out of task switchers is set on the X
    // window directly.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), events_(events) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setWindowTitle(QStringLiteral("Tessaly"));
  setMinimumSize(1, 1);
}

ChangedRows QtMeterWindow::SetContent(const Surface& source, Size size) {
  surface_ = nullptr;
  return MarkChanged(UpdateFromSurface(content_, source, size));
}

void QtMeterWindow::ShowSurface(const Surface& source, Size size) {
  QRegion area;
  if (ShowsSurface(source, size)) {
    for (const Rect& r : source.Damage()) area += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    area &= rect();
  } else {
    area = rect();
  }
  content_ = QImage();
  surface_ = &source;
  surfaceSize_ = QSize(size.cx, size.cy);
  // Painted before returning: the surface is drawn again before the next
  // paint would come.
  if (!area.isEmpty()) repaint(area);
}

void QtMeterWindow::PaintFromSurface(QPainter& painter, const QRect& area) const {
  const Bitmap* bitmap = surface_->SelectedBitmap();
  const QRect shown = QRect(QPoint(0, 0), surfaceSize_) & QRect(0, 0, bitmap->Width(), bitmap->Height());
  const QRect inside = area & shown;
  if (!inside.isEmpty()) {
    // The surface's rows are red, green, blue bytes: Qt reads them in place.
    // It spreads a picture of 96 rows or 2^17 pixels or more over threads of
    // its own; strips below that are drawn here, with no threads started.
    const int rowsPerStrip = std::clamp(65536 / inside.width(), 1, 64);
    for (int top = inside.top(); top <= inside.bottom(); top += rowsPerStrip) {
      const int rows = std::min(rowsPerStrip, inside.bottom() + 1 - top);
      const QImage strip(bitmap->Data() + static_cast<std::size_t>(top) * bitmap->Stride() + inside.left() * 3,
                         inside.width(), rows, bitmap->Stride(), QImage::Format_RGB888);
      painter.drawImage(QPoint(inside.left(), top), strip);
    }
  }
  for (const QRect& r : QRegion(area) - QRegion(inside)) painter.fillRect(r, Qt::black);
}

ChangedRows QtMeterWindow::SetDamagedContent(const Surface& source) {
  ChangedRows rows;
  for (const QRect& r : UpdateDamageFromSurface(content_, source)) {
    changed_ += r;
    rows.first = rows.Empty() ? r.top() : std::min(rows.first, r.top());
    rows.end = std::max(rows.end, r.bottom() + 1);
  }
  return rows;
}

ChangedRows QtMeterWindow::SetContent(const QImage& image) {
  surface_ = nullptr;
  return MarkChanged(UpdateFromImage(content_, image));
}

ChangedRows QtMeterWindow::MarkChanged(ChangedRows rows) {
  // A picture that did not change costs no paint and nothing sent to the display.
  if (!rows.Empty()) changed_ += QRect(0, rows.first, width(), rows.end - rows.first);
  return rows;
}

void QtMeterWindow::PaintChanged() {
  // A hidden window paints nothing now; showing it paints it whole.
  if (!changed_.isEmpty()) repaint(std::exchange(changed_, QRegion()));
}

void QtMeterWindow::SetCutOut(const QRegion& cutOut) {
  if (!HasAlphaChannel() || cutOut == cutOut_) return;
  changed_ += cutOut.xored(cutOut_);
  cutOut_ = cutOut;
}

void QtMeterWindow::ArmMove() { drag_ = Drag::Armed; }

QImage* QtMeterWindow::PaintTarget(QPoint* offset) const {
  // Only a plain image of 32-bit pixels at one device pixel per pixel, which
  // is nobody else's, takes the picture's pixels as they are. A painter of the
  // caller's own, or another kind of device, is the painter's to draw on.
  if (sharedPainter() != nullptr) return nullptr;
  QPaintDevice* device = redirected(offset);
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  const bool sameValues = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                          format == QImage::Format_ARGB32_Premultiplied;
  if (!sameValues || image->devicePixelRatio() != 1.0 || !image->isDetached()) return nullptr;
  return image;
}

bool QtMeterWindow::PaintInPlace(const QRegion& area) {
  if (surface_ != nullptr) return false;
  QPoint offset;
  QImage* target = PaintTarget(&offset);
  if (target == nullptr) return false;
  if (!target->rect().translated(offset).contains(area.boundingRect())) return false;
  // The same pixels the painter writes: the picture's own (opaque), opaque
  // black beyond it, and in the cut-out nothing at all, or black where the
  // image has no alpha channel (a display without a visual that has one).
  uchar* const bits = target->bits();
  const qsizetype stride = target->bytesPerLine();
  const auto at = [&](int x, int y) {
    return reinterpret_cast<QRgb*>(bits + (y - offset.y()) * stride) + (x - offset.x());
  };
  const auto fill = [&](const QRect& r, QRgb value) {
    for (int y = r.top(); y <= r.bottom(); ++y) std::fill_n(at(r.left(), y), r.width(), value);
  };
  QRegion shown = area;
  if (!cutOut_.isEmpty()) {
    const QRegion clear = area & cutOut_;
    for (const QRect& r : clear) fill(r, target->hasAlphaChannel() ? 0 : qRgb(0, 0, 0));
    shown -= clear;
  }
  for (const QRect& r : shown) {
    const QRect inside = r & content_.rect();
    if (inside.isEmpty()) continue;
    const auto bytes = static_cast<std::size_t>(inside.width()) * sizeof(QRgb);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      std::memcpy(at(inside.left(), y), reinterpret_cast<const QRgb*>(content_.constScanLine(y)) + inside.left(), bytes);
  }
  for (const QRect& r : shown - QRegion(content_.rect())) fill(r, qRgb(0, 0, 0));
  return true;
}

void QtMeterWindow::paintEvent(QPaintEvent* event) {
  // A frame changes a few small areas: a painter's set-up and its copy of
  // each area cost more than the copy itself.
  if (PaintInPlace(event->region())) {
    if (afterPaint_) std::exchange(afterPaint_, nullptr)();
    return;
  }
  // Each pixel of the asked-for area is written once: from the picture where
  // it reaches, black beyond it, fully transparent in the cut-out.
  QPainter painter(this);
  QRegion area = event->region();
  if (!cutOut_.isEmpty()) {
    const QRegion clear = area & cutOut_;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : clear) painter.fillRect(r, Qt::transparent);
    area -= clear;
  }
  if (surface_ != nullptr) {
    for (const QRect& r : area) PaintFromSurface(painter, r);
    area = QRegion();
  }
  for (const QRect& r : area) {
    const QRect inside = r & content_.rect();
    if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), content_, inside);
  }
  for (const QRect& r : area - QRegion(content_.rect())) painter.fillRect(r, Qt::black);
  if (afterPaint_) std::exchange(afterPaint_, nullptr)();
}

void QtMeterWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drag_ = Drag::None;
    pressGlobal_ = event->globalPosition().toPoint();
    pressWindowPos_ = pos();
    if (events_.leftButtonDown) events_.leftButtonDown(ToPoint(event->position().toPoint()));
  }
  event->accept();
}

void QtMeterWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint global = event->globalPosition().toPoint();
  if (drag_ == Drag::None) return;
  // Until the window manager holds the pointer, the window follows by hand:
  // it reaches the manager only with a later motion and takes its start
  // point from there, so no step of the way is lost.
  move(pressWindowPos_ + (global - pressGlobal_));
  if (drag_ == Drag::Armed)
    drag_ = windowHandle() != nullptr && windowHandle()->startSystemMove() ? Drag::Requested : Drag::ByHand;
}

void QtMeterWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_ = Drag::None;
  if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()) && events_.contextMenu)
    events_.contextMenu(ToPoint(event->globalPosition().toPoint()));
  event->accept();
}

void QtMeterWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && events_.leftButtonDoubleClick)
    events_.leftButtonDoubleClick(ToPoint(event->position().toPoint()));
  event->accept();
}

void QtMeterWindow::keyPressEvent(QKeyEvent* event) {
  if (events_.keyDown && events_.keyDown(KeyOf(event))) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void QtMeterWindow::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  // The program's close sequence decides; the window itself stays.
  event->ignore();
  if (closeRequest_) closeRequest_();
}

void QtMeterWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (moved_) moved_();
}
