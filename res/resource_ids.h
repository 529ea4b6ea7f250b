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

// The menu's rows of commands that each pick one value, in the order of the
// values' numbers: display styles 1 to 3, transparency levels 0 to 5, colour
// schemes 1 to 5.
inline constexpr int kDisplayModeCommands[] = {ID_MODE_BLOCK, ID_MODE_COLUMN, ID_MODE_FLOATING};
inline constexpr int kTransparencyCommands[] = {ID_ALPHA_OPAQUE, ID_ALPHA_20, ID_ALPHA_40,
                                                ID_ALPHA_60,     ID_ALPHA_80, ID_ALPHA_NOBACKGROUND};
inline constexpr int kColorSchemeCommands[] = {ID_COLOR_WHITE, ID_COLOR_GREEN, ID_COLOR_BLUE, ID_COLOR_PURPLE,
                                               ID_COLOR_SILVER};

// Resource bitmaps, named for what they show.
constexpr int IDB_TOPMOST_ON = 135;
constexpr int IDB_COLUMN_STYLE = 137;
constexpr int IDB_FLOATING_STYLE = 139;
constexpr int IDB_SIGNATURE = 140;
constexpr int IDB_TITLE = 141;
constexpr int IDB_FIXED_ICON = 142;
// The activity indicator's six steps, brightest first: 143 to 148.
constexpr int IDB_ACTIVITY_BRIGHTEST = 143;
constexpr int kActivitySteps = 6;
constexpr int IDB_TOPMOST_OFF = 149;
constexpr int IDB_SILENCE = 150;
constexpr int IDB_CLICK_THROUGH_ON = 151;
constexpr int IDB_CLICK_THROUGH_OFF = 152;
constexpr int IDB_CYCLE_TIME_FRAME = 155;
constexpr int IDB_BLOCK_STYLE = 168;
constexpr int IDB_INTRO_BANNER = 169;
// The cycle time's digits 0 to 9; their ids (156 to 165) are not in digit order.
constexpr int kDigitBitmapIds[10] = {156, 158, 159, 160, 161, 162, 165, 163, 164, 157};
