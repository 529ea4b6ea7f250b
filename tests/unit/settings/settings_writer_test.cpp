// Writing tessaly.ini at shutdown: the ten lines, the round trip through the
// reader, and the replace that never leaves a broken file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/tessaly_dlg.h"
#include "settings/save_file.h"
#include "tests/support/working_directory.h"
#include "tests/support/fake_window_host.h"

namespace {

const std::string kDefaultFile =
    "xpos 50\nypos 50\ntop 0\nmode 1\nmouse 0\ntransparent 0\ncolor 1\n"
    "\n这是Tessaly的设置保存文件,您在设置好的信息都会自动保存,请最好不要用外部编辑器改动本文件!"
    "\n如果该文件被修改后程序运行异常,请删除本文件,程序将会自动生成一个新的ini文件\n";

using SettingsWriterTest = InWorkingDirectory;

TEST_F(SettingsWriterTest, DefaultsGiveTheTenLines) {
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  EXPECT_EQ(dlg.SaveSettings(), 0);
  EXPECT_EQ(ReadFile("tessaly.ini"), kDefaultFile);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"tessaly.ini"}));
}

TEST_F(SettingsWriterTest, WritesTheWindowPositionAndEveryChoiceUnchecked) {
  FakeWindowHost host;
  host.rect = {-20, 640, 280, 790};
  CTessalyDlg dlg(&host);
  dlg.m_choices.topmost = 1;
  dlg.m_choices.displayMode = DisplayMode::Floating;
  dlg.m_choices.clickThrough = 1;
  dlg.m_choices.transparency = TransparencyLevel::ColorKey;
  dlg.m_choices.colorScheme = 9;

  EXPECT_EQ(dlg.SaveSettings(), 0);
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{-20, 640}));
  const std::string text = ReadFile("tessaly.ini");
  EXPECT_EQ(text.substr(0, text.find("\n\n") + 1),
            "xpos -20\nypos 640\ntop 1\nmode 3\nmouse 1\ntransparent 5\ncolor 9\n");
  EXPECT_EQ(text.substr(text.find("\n\n")), kDefaultFile.substr(kDefaultFile.find("\n\n")));
}

TEST_F(SettingsWriterTest, RoundTripRewritesTheSameContent) {
  const std::string saved =
      "xpos 612\nypos -40\ntop 1\nmode 2\nmouse 1\ntransparent 3\ncolor 5\n" + kDefaultFile.substr(kDefaultFile.find("\n\n") + 1);
  WriteFile("tessaly.ini", saved);
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  EXPECT_EQ(dlg.LoadSettings(), 0);
  EXPECT_EQ(dlg.SaveSettings(), 0);
  EXPECT_EQ(ReadFile("tessaly.ini"), saved);
}

// A position the desktop cannot vouch for is never saved: where it places
// windows itself, before the window was placed (a close right after the
// start), or once the display is gone, the position read at start stays.
TEST_F(SettingsWriterTest, APositionTheDesktopCannotVouchForLeavesTheReadOne) {
  const struct {
    const char* name;
    bool windowControl;
    bool positionTrusted;
  } cases[] = {{"desktop places windows itself", false, true}, {"not placed, or display gone", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("tessaly.ini", "xpos 612\nypos 40\ntop 0\nmode 2\nmouse 0\ntransparent 0\ncolor 1\n");
    FakeWindowHost host;
    host.windowControl = c.windowControl;
    CTessalyDlg dlg(&host);
    EXPECT_EQ(dlg.LoadSettings(), 0);
    // What the desktop would report for the window then.
    host.rect = {0, 0, 300, 150};
    host.positionTrusted = c.positionTrusted;
    EXPECT_EQ(dlg.SaveSettings(), 0);
    const std::string text = ReadFile("tessaly.ini");
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 1),
              "xpos 612\nypos 40\ntop 0\nmode 2\nmouse 0\ntransparent 0\ncolor 1\n");
  }
}

TEST_F(SettingsWriterTest, ReplacesAnExistingFileKeepingItsPermissions) {
  WriteFile("tessaly.ini", "old content that is longer than the new one would ever be ... " + std::string(2000, 'x'));
  ASSERT_EQ(::chmod("tessaly.ini", 0640), 0);
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  EXPECT_EQ(dlg.SaveSettings(), 0);
  EXPECT_EQ(ReadFile("tessaly.ini"), kDefaultFile);
  struct stat st {};
  ASSERT_EQ(::stat("tessaly.ini", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SettingsWriterTest, NewFileGetsTheUsualPermissions) {
  const mode_t previous = ::umask(027);
  EXPECT_EQ(SaveTextFile("tessaly.ini", "x"), 0);
  ::umask(previous);
  struct stat st {};
  ASSERT_EQ(::stat("tessaly.ini", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SettingsWriterTest, FailsWhenTheDirectoryIsGone) {
  std::filesystem::remove(dir_);
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  EXPECT_EQ(dlg.SaveSettings(), -1);
}

TEST_F(SettingsWriterTest, FailsWhenTheNameIsTakenByADirectory) {
  std::filesystem::create_directory("tessaly.ini");
  WriteFile("tessaly.ini/keep", "kept");
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  EXPECT_EQ(dlg.SaveSettings(), -1);
  EXPECT_EQ(ReadFile("tessaly.ini/keep"), "kept");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"tessaly.ini"}));
}

// A disk that fills up while writing: the size limit makes the write fail
// part way, as a full disk would. Runs in a child so the limit stays there.
TEST_F(SettingsWriterTest, FullDiskLeavesTheOldFileWhole) {
  const std::string old = "xpos 700\nypos 300\ntop 1\nmode 2\nmouse 0\ntransparent 1\ncolor 3\n";
  WriteFile("tessaly.ini", old);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    FakeWindowHost host;
    CTessalyDlg dlg(&host);
    ::_exit(dlg.SaveSettings() == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "SaveSettings did not report the failed write";
  EXPECT_EQ(ReadFile("tessaly.ini"), old);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"tessaly.ini"}));
}

// Click-through read from the file is set aside for a run without a tray
// host (the window could not be reached again); the save writes the user's
// choice back unless the user changed it during the run.
struct ClickThroughCase {
  const char* name;
  int fileMouse;
  bool tray;
  int toggles;           // OnToggleClickThrough calls during the run
  bool closeFullScreen;  // closed while in full-screen mode
  int duringRun;         // m_bClickThrough after loading
  int saved;             // the mouse line written at the close
};

const ClickThroughCase kClickThroughCases[] = {
    {"SuspendedWithoutTrayIsKept", 1, false, 0, false, 0, 1},
    {"SuspendedAndClosedInFullScreenIsKept", 1, false, 0, true, 0, 1},
    {"SuspendedThenSwitchedOnByTheUser", 1, false, 1, false, 0, 1},
    {"SuspendedThenSwitchedOnAndOffByTheUser", 1, false, 2, false, 0, 0},
    {"OffWithoutTrayStaysOff", 0, false, 0, false, 0, 0},
    {"OnWithTray", 1, true, 0, false, 1, 1},
    {"OnWithTraySwitchedOff", 1, true, 1, false, 1, 0},
    {"OnWithTrayClosedInFullScreen", 1, true, 0, true, 1, 0},
};

class ClickThroughSave : public InWorkingDirectory, public ::testing::WithParamInterface<ClickThroughCase> {};

TEST_P(ClickThroughSave, WritesTheUsersChoice) {
  const ClickThroughCase& c = GetParam();
  WriteFile("tessaly.ini", "xpos 100\nypos 200\ntop 0\nmode 1\nmouse " + std::to_string(c.fileMouse) +
                               "\ntransparent 2\ncolor 1\n");
  FakeWindowHost host;
  host.trayAvailable = c.tray;
  CTessalyDlg dlg(&host);
  ASSERT_EQ(dlg.LoadSettings(), 0);
  EXPECT_EQ(dlg.m_choices.clickThrough, c.duringRun);
  for (int i = 0; i < c.toggles; ++i) dlg.OnToggleClickThrough();
  if (c.closeFullScreen) dlg.OnToggleFullScreen();

  EXPECT_EQ(dlg.SaveSettings(), 0);
  EXPECT_NE(ReadFile("tessaly.ini").find("\nmouse " + std::to_string(c.saved) + "\n"), std::string::npos)
      << ReadFile("tessaly.ini");
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickThroughSave, ::testing::ValuesIn(kClickThroughCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
