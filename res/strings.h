// The program's string table.
#pragma once
#include <string>

#include "res/resource_ids.h"

// The text of string resource id; empty when the table has none.
inline std::string LoadResourceString(int id) {
  switch (id) {
    case IDS_ABOUTBOX: return "软件信息...";
    default: return {};
  }
}
