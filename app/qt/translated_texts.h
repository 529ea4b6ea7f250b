// The texts of the layers below that reach the desktop (menus, the
// capture's warnings, the window's system menu), listed where lupdate finds
// them: those layers are plain C++ and keep their Chinese texts as they are.
// Every one of them is translated at the desktop boundary (UiText).
#pragma once
#include <vector>

// The source texts, UTF-8, in the translation context "Tessaly".
const std::vector<const char*>& TranslatedTexts();
