// The program's string table.
#pragma once
#include <string>

#include "res/resource_ids.h"

// String 101: the about item of the window's system menu.
constexpr const char* IDS_ABOUTBOX_TEXT = "软件信息...";

// The text of string resource id; empty when the table has none.
inline std::string LoadResourceString(int id) {
  switch (id) {
    case IDS_ABOUTBOX: return IDS_ABOUTBOX_TEXT;
    default: return {};
  }
}
