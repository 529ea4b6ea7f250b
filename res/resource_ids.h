// Numeric identifiers of the program's resources, commands and messages.
#pragma once

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDD_MAIN = 102;
constexpr int IDR_TRAYMENU = 131;
constexpr int IDI_APP = 133;
constexpr int IDC_METER = 1000;

constexpr int IDM_ABOUTBOX = 0x0010;

// Controls of the about box.
constexpr int IDC_ABOUT_AUTHOR = 1002;
constexpr int IDC_ABOUT_VERSION = 1003;
constexpr int IDC_ABOUT_EMAIL = 1004;
constexpr int IDC_ABOUT_QQ = 1005;
constexpr int IDC_ABOUT_PROGRAM = 1006;
constexpr int IDC_ABOUT_CREATED = 1007;
constexpr int IDC_ABOUT_UPDATED = 1008;
constexpr int IDC_ABOUT_LINK = 1010;

// Tray menu commands.
constexpr int ID_TRAY_SHOWHIDE = 32780;
constexpr int ID_TRAY_EXIT = 32782;
constexpr int ID_TRAY_ABOUT = 32783;
constexpr int ID_TRAY_TOPMOST = 32785;
constexpr int ID_ALPHA_OPAQUE = 32798;
constexpr int ID_ALPHA_20 = 32799;
constexpr int ID_ALPHA_40 = 32800;
constexpr int ID_ALPHA_60 = 32801;
constexpr int ID_ALPHA_80 = 32802;
constexpr int ID_MODE_COLUMN = 32807;
constexpr int ID_MODE_FLOATING = 32808;
constexpr int ID_TRAY_CLICKTHROUGH = 32809;
constexpr int ID_ALPHA_NOBACKGROUND = 32811;
constexpr int ID_COLOR_WHITE = 32819;
constexpr int ID_COLOR_GREEN = 32820;
constexpr int ID_COLOR_BLUE = 32821;
constexpr int ID_COLOR_PURPLE = 32822;
constexpr int ID_COLOR_SILVER = 32823;
constexpr int ID_TRAY_FULLSCREEN = 32826;
constexpr int ID_MODE_BLOCK = 32828;

// Resource bitmaps.
constexpr int IDB_135 = 135;  // topmost on
constexpr int IDB_137 = 137;  // column style
constexpr int IDB_139 = 139;  // floating style
constexpr int IDB_140 = 140;  // signature tag
constexpr int IDB_141 = 141;  // title
constexpr int IDB_142 = 142;  // fixed icon
constexpr int IDB_143 = 143;  // activity indicator, brightest ... 148 darkest
constexpr int IDB_149 = 149;  // topmost off
constexpr int IDB_150 = 150;  // silence
constexpr int IDB_151 = 151;  // click-through on
constexpr int IDB_152 = 152;  // click-through off
constexpr int IDB_155 = 155;  // cycle-time frame
constexpr int IDB_168 = 168;  // block style
constexpr int IDB_169 = 169;  // intro banner
