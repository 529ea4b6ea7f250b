// The Windows names that the main window's rules are written in: extended
// window styles, layered-window flags, the blend record, the tray icon's mouse
// messages and the keys the key filter looks at. Kept with their classic
// values so that those rules read as plain bit operations; the desktop layer
// translates them into what the desktop does.
#pragma once
#include <cstdint>

// Extended window style bits, kept with their classic values so that the
// style rule of the layered window reads as a plain bit operation.
constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;
constexpr std::uint32_t WS_EX_LAYERED = 0x00080000;

// Presentation flags of UpdateLayered.
constexpr unsigned ULW_COLORKEY = 1;
constexpr unsigned ULW_ALPHA = 2;

constexpr std::uint8_t AC_SRC_OVER = 0;

struct BlendFunction {
  std::uint8_t BlendOp = AC_SRC_OVER;
  std::uint8_t BlendFlags = 0;
  std::uint8_t SourceConstantAlpha = 255;
  std::uint8_t AlphaFormat = 0;
  friend bool operator==(const BlendFunction&, const BlendFunction&) = default;
};

// Mouse messages that the tray icon reports (lParam of the tray callback).
constexpr unsigned WM_MOUSEMOVE = 0x200;
constexpr unsigned WM_LBUTTONDOWN = 0x201;
constexpr unsigned WM_LBUTTONUP = 0x202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x203;
constexpr unsigned WM_RBUTTONDOWN = 0x204;
constexpr unsigned WM_RBUTTONUP = 0x205;

// Virtual keys that the key filter looks at.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
