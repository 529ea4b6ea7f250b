#include "app/qt/tessaly_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QImage>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/qt/about_dlg.h"
#include "app/qt/platform_choice.h"
#include "app/qt/display_loss.h"
#include "app/tessaly_dlg.h"
#include "platform/message_sink.h"
#include "platform/pulse/pulse_wave_in.h"
#include "platform/qt/close_signals.h"
#include "platform/qt/message_box.h"
#include "platform/qt/settings_folder_lock.h"
#include "platform/qt/ui_text.h"
#include "platform/qt/window_host.h"
#include "res/app_icon.h"

CTessalyApp theApp;

namespace {

// The meter control's client area. The drawing reaches from (7, 8) to
// (291, 140), so the meter needs 292 x 141 pixels; 300 x 150 leaves the same
// margin below and to the right as above and to the left.
constexpr Size kMeterClientSize{300, 150};

QImage TrayPicture() {
  const std::vector<std::uint32_t> argb = AppIconArgb32();
  return QImage(reinterpret_cast<const uchar*>(argb.data()), kAppIconSize, kAppIconSize, QImage::Format_ARGB32)
      .copy();
}

// A signal before the main window runs can only come while the capture's
// warning box is up: that box closes and the failed start ends as it would.
void CloseWarningBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->isModal()) widget->close();
}

void ConnectEvents(QtWindowHost& host, CTessalyDlg& dlg, DisplayLossGuard& displayLoss) {
  QtWindowEvents& events = host.Events();
  // What the user does may change the picture (a style, a colour, a mode),
  // also from a menu that ran meanwhile: the redraw rests no longer.
  events.leftButtonDown = [&dlg](Point p) {
    dlg.OnLButtonDown(p);
    dlg.EndRest();
  };
  events.leftButtonDoubleClick = [&dlg](Point p) {
    dlg.OnLButtonDblClk(p);
    dlg.EndRest();
  };
  events.keyDown = [&dlg](WindowKey key) {
    const bool consumed = dlg.PreTranslateKeyDown(key);
    dlg.EndRest();
    return consumed;
  };
  events.contextMenu = [&dlg](Point p) {
    dlg.OnWindowContextMenu(p);
    dlg.EndRest();
  };
  events.timer = [&dlg](unsigned id) {
    dlg.OnTimer(id);
    if (id == kRedrawTimerId) dlg.RestThroughQuietTicks();
  };
  events.timerTicksPassed = [&dlg](unsigned id, unsigned ticks) {
    if (id == kRedrawTimerId) dlg.OnQuietTicksPassed(ticks);
  };
  events.close = [&dlg, &displayLoss] {
    displayLoss.Stopped();
    dlg.OnClose();
  };
  events.trayNotify = [&dlg](unsigned id, const TrayEvent& event) {
    dlg.OnTrayNotify(id, event);
    dlg.EndRest();
  };
  events.trayMenu = [&dlg] { return dlg.TrayMenu(); };
  events.trayCommand = [&dlg](int command) {
    dlg.OnCommand(command);
    dlg.EndRest();
  };
  events.aboutBox = [&host] { RunAboutDialog(host.Widget()); };
}

// The boxes the capture showed, so that a failed start that showed none can.
std::atomic<int>& StartWarnings() {
  static std::atomic<int> shown{0};
  return shown;
}

void ShowCountedWarningBox(const char* text) {
  StartWarnings().fetch_add(1);
  ShowWarningBox(text);
}

void ShowStartFailure(const std::optional<PulseOpenFailure>& failure) {
  QString text;
  if (!failure) {
    text = QCoreApplication::translate("Tessaly", "Tessaly 无法启动，原因见标准错误输出。");
  } else if (failure->source.empty()) {
    text = QCoreApplication::translate("Tessaly", "无法从默认的声音输入录音：%1").arg(QString::fromStdString(failure->reason));
  } else {
    text = QCoreApplication::translate("Tessaly", "无法从声音输入“%1”录音：%2")
               .arg(QString::fromStdString(failure->source), QString::fromStdString(failure->reason));
  }
  ShowFinalWarningBox(text);
}

// The settings file lives in the working directory.
std::string SettingsFolder() {
  std::error_code gone;
  std::filesystem::path folder = std::filesystem::current_path(gone);
  if (gone) folder = std::filesystem::path(".");
  return folder.string();
}

// Another start in this settings folder handed over to this meter: the user
// asked for it, so it shows (also when hidden from the tray) and comes up.
void BringToFront(WindowHost& window) {
  if (!window.IsVisible()) window.Show();
  window.SetForeground();
}

}  // namespace

bool CTessalyApp::InitInstance() {
  // First: the display can go away at any moment from here on, also while
  // the sound driver and the windows are still being made.
  DisplayLossGuard displayLoss;
  // Before the settings are read: a second meter in this folder would save
  // its choices over this one's.
  QtSettingsFolderLock::Outcome claim = QtSettingsFolderLock::Outcome::kFailed;
  const std::unique_ptr<QtSettingsFolderLock> folderLock = QtSettingsFolderLock::Claim(SettingsFolder(), claim);
  if (claim != QtSettingsFolderLock::Outcome::kHeld) {
    m_nExitCode = claim == QtSettingsFolderLock::Outcome::kHandedOver ? 0 : 1;
    return false;
  }
  ReportNativeWayland();
  // Declared in this order so that they go in reverse: the main window before
  // the desktop window it uses, both before the driver of its capture.
  const std::unique_ptr<PulseWaveInDriver> driver = CreatePulseWaveInDriver();
  SetWaveInDriver(driver.get());
  StartWarnings().store(0);
  SetMessageSink(&ShowCountedWarningBox);
  {
    QtWindowHost host(kMeterClientSize, TrayPicture());
    CTessalyDlg dlg(&host);
    ConnectEvents(host, dlg, displayLoss);
    bool running = false;
    bool closeRequested = false;
    // SIGTERM, SIGINT and SIGHUP close the program as Alt+F4 does.
    const QtCloseSignals closeSignals([&host, &running, &closeRequested] {
      if (running) {
        host.PostClose();
      } else {
        closeRequested = true;
        CloseWarningBoxes();
      }
    });

    if (dlg.OnInitDialog()) {
      running = true;
      // A signal taken during the start (by a nested event loop) closes
      // the meter as soon as it runs.
      if (closeRequested) host.PostClose();
      displayLoss.Running(&dlg);
      host.Show();
      folderLock->OnBringToFront([&host] { BringToFront(host); });
      QApplication::exec();
      folderLock->OnBringToFront(nullptr);
      // Should the loop end some other way, the close sequence still runs:
      // the worker must be stopped before the window goes.
      displayLoss.Stopped();
      if (!host.Ended()) dlg.OnClose();
    } else {
      m_nExitCode = 1;
      // Started from a desktop menu, stderr goes where nobody looks: a start
      // that failed without a box of its own says why in one.
      if (StartWarnings().load() == 0 && !closeRequested) ShowStartFailure(driver->LastOpenFailure());
    }
  }
  SetMessageSink(nullptr);
  SetWaveInDriver(nullptr);
  return false;
}
