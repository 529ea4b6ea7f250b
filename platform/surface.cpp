// placeholder: memory surfaces.
#include "platform/surface.h"

Bitmap::Bitmap(int width, int height) { Create(width, height); }
void Bitmap::Create(int width, int height) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
}
void Bitmap::Release() {
  width_ = height_ = 0;
  pixels_.clear();
}
COLORREF Bitmap::Pixel(int, int) const { return 0; }
void Bitmap::SetPixel(int, int, COLORREF) {}
void Font::Create(int, int) {}
Surface::Surface() : bitmap_(&stock_bitmap_), font_(&stock_font_), brush_(&stock_brush_), pen_(&stock_pen_) {
  stock_bitmap_.Create(1, 1);
}
Bitmap* Surface::Select(Bitmap* b) { Bitmap* old = bitmap_; bitmap_ = b; return old; }
Font* Surface::Select(Font* f) { Font* old = font_; font_ = f; return old; }
Brush* Surface::Select(Brush* b) { Brush* old = brush_; brush_ = b; return old; }
Pen* Surface::Select(Pen* p) { Pen* old = pen_; pen_ = p; return old; }
void Surface::FillSolidRect(const Rect&, COLORREF) {}
void Surface::FillSolidRect(int, int, int, int, COLORREF) {}
void Surface::BitBlt(int, int, int, int, const Surface&, int, int) {}
COLORREF Surface::SetTextColor(COLORREF c) { COLORREF o = text_color_; text_color_ = c; return o; }
COLORREF Surface::SetBkColor(COLORREF c) { COLORREF o = bk_color_; bk_color_ = c; return o; }
void Surface::TextOut(int, int, std::string_view) {}
