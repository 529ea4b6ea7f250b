// The settings file tessaly.ini in the working directory: read once during
// initialisation and applied to the window, written once at shutdown.
#include <cstdio>
#include <memory>

#include "app/tessaly_dlg.h"
#include "settings/atomic_file.h"
#include "settings/line_reader.h"
#include "settings/settings_parser.h"
#include "settings/settings_writer.h"

namespace {

constexpr const char* kSettingsFileName = "tessaly.ini";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int CTessalyDlg::LoadSettings() {
  FilePtr file(std::fopen(kSettingsFileName, "r"));
  const Size screen = m_pWnd->ScreenSize();
  const Rect clientRect = m_pWnd->GetClientRect();
  const Size client{clientRect.Width(), clientRect.Height()};

  SettingsValues values;
  int result = kSettingsCannotRead;
  if (file) {
    LineReader reader(file.get());
    result = ParseSettings(reader, values);
    if (reader.Failed()) {
      values = SettingsValues{};
      result = kSettingsCannotRead;
    }
    file.reset();
    if (result == kSettingsAllFound) ValidateSettings(values, screen, client);
  }

  m_ptWindow = {values.xpos, values.ypos};
  m_nDisplayMode = values.mode;
  m_bTopmost = values.top;
  m_bClickThrough = values.mouse;
  // Without a tray host the window's own right-button menu is the only way
  // to the controls, and a click-through window never receives that click.
  if (m_bClickThrough == 1 && !m_pWnd->IsSystemTrayAvailable()) m_bClickThrough = 0;
  m_nAlphaLevel = values.transparent;
  m_nColorScheme = values.color;

  ApplyColorScheme(this, m_nColorScheme);
  ApplyAlphaLevel(this, m_nAlphaLevel);
  m_pWnd->MoveWindow(m_ptWindow.x, m_ptWindow.y, client.cx, client.cy);
  m_pWnd->SetTopmostBand(m_bTopmost == 1);
  return result;
}

int CTessalyDlg::SaveSettings() {
  const Rect rect = m_pWnd->GetWindowRect();
  m_ptWindow = {rect.left, rect.top};

  SettingsValues values;
  values.xpos = m_ptWindow.x;
  values.ypos = m_ptWindow.y;
  values.top = m_bTopmost;
  values.mode = m_nDisplayMode;
  values.mouse = m_bClickThrough;
  values.transparent = m_nAlphaLevel;
  values.color = m_nColorScheme;
  return ReplaceFileAtomically(kSettingsFileName, FormatSettings(values));
}
