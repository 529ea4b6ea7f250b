// One present's worth of window content, and the hand-over of the newest one
// from a drawing thread to the UI thread.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"

class Surface;

struct LayeredFrame {
  QImage image;  // Format_RGB32, the window's new size; null when the pixels come straight from a surface
  QSize size;    // the window's new size
  bool fullScreen = false;  // the full-screen picture, for the monitor full screen covers
  bool colorKeyed = false;
  QRgb key = 0;
  std::uint8_t alpha = 255;
  // The window's mode generation when the frame was made: a frame from
  // before full screen was entered or left belongs to the mode it left.
  std::uint64_t modeGeneration = 0;
};

// Rows y with first <= y < end; empty when first >= end.
struct ChangedRows {
  int first = 0;
  int end = 0;
  bool Empty() const { return first >= end; }
};

// Copies the top-left size of the surface's bitmap; what lies beyond the
// bitmap is black.
QImage CopySurfacePixels(const Surface& source, Size size);
// The same into image, which keeps its memory while its size stays: only rows
// that differ are written. Returns them; every row when the image was made
// afresh at a new size.
ChangedRows UpdateFromSurface(QImage& image, const Surface& source, Size size);
// Only the damaged areas of the surface into image, which already has its
// size and lies within the surface's bitmap; the rest of image stays. Returns
// the part of each area that changed, where any did: the rows and columns
// from the first pixel that changed to the last.
std::vector<QRect> UpdateDamageFromSurface(QImage& image, const Surface& source);
// A Format_RGB32 picture into image in the same way.
ChangedRows UpdateFromImage(QImage& image, const QImage& source);

// Holds at most one frame: a newer frame replaces one that the UI thread has
// not taken yet, so a busy UI thread shows the newest picture and never a
// backlog. Lock-free: ownership moves only by atomic exchange.
class LayeredFrameMailbox {
 public:
  LayeredFrameMailbox() = default;
  LayeredFrameMailbox(const LayeredFrameMailbox&) = delete;
  LayeredFrameMailbox& operator=(const LayeredFrameMailbox&) = delete;
  ~LayeredFrameMailbox() { delete pending_.exchange(nullptr); }

  // Returns true when the box was empty: the caller then asks the UI thread
  // to take the frame.
  bool Put(std::unique_ptr<LayeredFrame> frame) {
    std::unique_ptr<LayeredFrame> replaced(pending_.exchange(frame.release()));
    return replaced == nullptr;
  }
  std::unique_ptr<LayeredFrame> Take() { return std::unique_ptr<LayeredFrame>(pending_.exchange(nullptr)); }

 private:
  std::atomic<LayeredFrame*> pending_{nullptr};
};
