// Which files tessaly.ini may be read from and saved to: read-only files and
// directories, symbolic links, and names taken by something other than a
// regular file. Each case runs in a child process as an ordinary user, since
// root (as the suite runs in CI) may write where the user may not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tessaly_dlg.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_window_host.h"
#include "tests/support/working_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = "xpos 700\nypos 300\ntop 1\nmode 2\nmouse 0\ntransparent 1\ncolor 3\n";
// What SaveSettings writes for a fresh window: the defaults at (50, 50).
const std::string kNewStart = "xpos 50\nypos 50\ntop 0\nmode 1\nmouse 0\ntransparent 0\ncolor 1\n\n";

class SettingsFileAccess : public InWorkingDirectory {
 protected:
  void SetUp() override {
    InWorkingDirectory::SetUp();
    ASSERT_TRUE(GiveToChildUser(dir_.string()));
  }
  void TearDown() override {
    // A case may have made the directory read-only; an ordinary user running
    // the suite could not clean it up then.
    ::chmod(dir_.c_str(), 0700);
    InWorkingDirectory::TearDown();
  }

  // Files, directories and links belong to the child's user, as they would
  // in that user's own directory.
  static void File(const std::string& path, const std::string& content, mode_t mode) {
    WriteFile(path, content);
    ASSERT_TRUE(GiveToChildUser(path));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  static void Dir(const std::string& path, mode_t mode) {
    ASSERT_TRUE(fs::create_directory(path));
    ASSERT_TRUE(GiveToChildUser(path));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  static void Link(const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    ASSERT_TRUE(GiveToChildUser(path));
  }
  void ReadOnlyWorkingDirectory() const { ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0); }

  static std::vector<std::string> EntriesOf(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  static ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  static uid_t OwnerOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  }
  static nlink_t LinksOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
  }
  static bool IsNewContent(const std::string& path) { return ReadFile(path).starts_with(kNewStart); }
  static std::string LinkTarget(const std::string& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path)) ? fs::read_symlink(path, error).string() : "(not a link)";
  }
};

int SaveAsChild() {
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  return dlg.SaveSettings();
}

int LoadAsChild() {
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  return dlg.LoadSettings();
}

// The fixture's helpers, open to the tables' lambdas.
class Arena : public SettingsFileAccess {
 public:
  using SettingsFileAccess::Dir;
  using SettingsFileAccess::EntriesOf;
  using SettingsFileAccess::File;
  using SettingsFileAccess::InodeOf;
  using SettingsFileAccess::IsNewContent;
  using SettingsFileAccess::Link;
  using SettingsFileAccess::LinkTarget;
  using SettingsFileAccess::LinksOf;
  using SettingsFileAccess::ModeOf;
  using SettingsFileAccess::OwnerOf;
  using SettingsFileAccess::ReadFile;
  using SettingsFileAccess::ReadOnlyWorkingDirectory;
  using SettingsFileAccess::WriteFile;
  ino_t inode = 0;  // of the file before the save, for the in-place cases
};
using S = Arena;

struct AccessCase {
  const char* name;
  std::function<void(Arena&)> arrange;  // as the test's user, in the working directory
  int result;                            // what the child's load or save returned
  std::function<void(Arena&)> check;
};

class SaveCases : public Arena, public ::testing::WithParamInterface<AccessCase> {};
class LoadCases : public Arena, public ::testing::WithParamInterface<AccessCase> {};

const AccessCase kSaveCases[] = {
    {"ReadOnlyFileStaysAsItWas", [](S& t) { t.File("tessaly.ini", kOld, 0444); }, -1,
     [](S& t) {
       EXPECT_EQ(t.ReadFile("tessaly.ini"), kOld);
       EXPECT_EQ(t.ModeOf("tessaly.ini"), 0444u);
       EXPECT_EQ(t.EntriesOf("."), (std::vector<std::string>{"tessaly.ini"}));
     }},
    {"ReadOnlyFileInReadOnlyDirectoryStaysAsItWas",
     [](S& t) {
       t.File("tessaly.ini", kOld, 0444);
       t.ReadOnlyWorkingDirectory();
     },
     -1, [](S& t) { EXPECT_EQ(t.ReadFile("tessaly.ini"), kOld); }},
    {"WritableFileInReadOnlyDirectoryIsRewrittenInPlace",
     [](S& t) {
       t.File("tessaly.ini", kOld + std::string(3000, '#'), 0640);
       t.inode = t.InodeOf("tessaly.ini");
       t.ReadOnlyWorkingDirectory();
     },
     0,
     [](S& t) {
       EXPECT_EQ(t.ReadFile("tessaly.ini").substr(0, kNewStart.size()), kNewStart);
       EXPECT_EQ(t.ReadFile("tessaly.ini").find('#'), std::string::npos) << "the old tail was not cut off";
       EXPECT_EQ(t.InodeOf("tessaly.ini"), t.inode);
       EXPECT_EQ(t.ModeOf("tessaly.ini"), 0640u);
     }},
    {"ReadOnlyDirectoryWithoutAFile", [](S& t) { t.ReadOnlyWorkingDirectory(); }, -1,
     [](S& t) { EXPECT_TRUE(t.EntriesOf(".").empty()); }},
    {"LinkIsFollowedAndItsTargetReplaced",
     [](S& t) {
       t.Dir("real", 0755);
       t.File("real/target.ini", kOld, 0600);
       t.inode = t.InodeOf("real/target.ini");
       t.Link("real/target.ini", "tessaly.ini");
     },
     0,
     [](S& t) {
       EXPECT_EQ(t.LinkTarget("tessaly.ini"), "real/target.ini");
       EXPECT_TRUE(t.IsNewContent("real/target.ini"));
       EXPECT_NE(t.InodeOf("real/target.ini"), t.inode) << "not replaced in one step";
       EXPECT_EQ(t.ModeOf("real/target.ini"), 0600u);
       EXPECT_EQ(t.EntriesOf("real"), (std::vector<std::string>{"target.ini"}));
       EXPECT_EQ(t.EntriesOf("."), (std::vector<std::string>{"real", "tessaly.ini"}));
     }},
    {"ChainOfRelativeLinksAcrossDirectories",
     [](S& t) {
       t.Dir("a", 0755);
       t.Dir("b", 0755);
       t.File("b/target.ini", kOld, 0644);
       t.Link("../b/target.ini", "a/hop");
       t.Link("a/hop", "tessaly.ini");
     },
     0,
     [](S& t) {
       EXPECT_EQ(t.LinkTarget("tessaly.ini"), "a/hop");
       EXPECT_EQ(t.LinkTarget("a/hop"), "../b/target.ini");
       EXPECT_TRUE(t.IsNewContent("b/target.ini"));
       EXPECT_EQ(t.EntriesOf("b"), (std::vector<std::string>{"target.ini"}));
     }},
    {"DanglingLinkGetsItsTargetCreated",
     [](S& t) {
       t.Dir("real", 0755);
       t.Link("real/new.ini", "tessaly.ini");
     },
     0,
     [](S& t) {
       EXPECT_EQ(t.LinkTarget("tessaly.ini"), "real/new.ini");
       EXPECT_TRUE(t.IsNewContent("real/new.ini"));
     }},
    {"LinkToReadOnlyFileStaysAsItWas",
     [](S& t) {
       t.Dir("real", 0755);
       t.File("real/target.ini", kOld, 0444);
       t.Link("real/target.ini", "tessaly.ini");
     },
     -1,
     [](S& t) {
       EXPECT_EQ(t.ReadFile("real/target.ini"), kOld);
       EXPECT_EQ(t.LinkTarget("tessaly.ini"), "real/target.ini");
     }},
    {"LinkIntoReadOnlyDirectoryRewritesTheTargetInPlace",
     [](S& t) {
       t.Dir("real", 0755);
       t.File("real/target.ini", kOld, 0644);
       t.inode = t.InodeOf("real/target.ini");
       ASSERT_EQ(::chmod("real", 0555), 0);
       t.Link("real/target.ini", "tessaly.ini");
     },
     0,
     [](S& t) {
       EXPECT_TRUE(t.IsNewContent("real/target.ini"));
       EXPECT_EQ(t.InodeOf("real/target.ini"), t.inode);
       EXPECT_EQ(t.LinkTarget("tessaly.ini"), "real/target.ini");
       ::chmod("real", 0755);
     }},
    {"LinkToADevice", [](S& t) { t.Link("/dev/null", "tessaly.ini"); }, -1,
     [](S& t) {
       EXPECT_EQ(t.LinkTarget("tessaly.ini"), "/dev/null");
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"LinkToItself", [](S& t) { t.Link("tessaly.ini", "tessaly.ini"); }, -1,
     [](S& t) { EXPECT_EQ(t.LinkTarget("tessaly.ini"), "tessaly.ini"); }},
    {"FileWithSeveralNamesIsRewrittenInPlace",
     [](S& t) {
       t.File("tessaly.ini", kOld + std::string(3000, '#'), 0640);
       ASSERT_EQ(::link("tessaly.ini", "other-name.ini"), 0);
       t.inode = t.InodeOf("tessaly.ini");
     },
     0,
     [](S& t) {
       EXPECT_TRUE(t.IsNewContent("tessaly.ini"));
       EXPECT_EQ(t.ReadFile("other-name.ini"), t.ReadFile("tessaly.ini")) << "the names were split";
       EXPECT_EQ(t.InodeOf("tessaly.ini"), t.inode);
       EXPECT_EQ(t.LinksOf("tessaly.ini"), 2u);
       EXPECT_EQ(t.ModeOf("tessaly.ini"), 0640u);
       EXPECT_EQ(t.EntriesOf("."), (std::vector<std::string>{"other-name.ini", "tessaly.ini"}));
     }},
    {"AnotherUsersWritableFileKeepsItsOwner",
     [](S& t) {
       // The test's own file, in the child's directory: the child may write
       // it but cannot give a new file to its owner.
       t.WriteFile("tessaly.ini", kOld);
       ASSERT_EQ(::chmod("tessaly.ini", 0666), 0);
       t.inode = t.InodeOf("tessaly.ini");
     },
     0,
     [](S& t) {
       EXPECT_TRUE(t.IsNewContent("tessaly.ini"));
       EXPECT_EQ(t.OwnerOf("tessaly.ini"), ::geteuid());
       EXPECT_EQ(t.InodeOf("tessaly.ini"), t.inode);
       EXPECT_EQ(t.ModeOf("tessaly.ini"), 0666u);
       EXPECT_EQ(t.EntriesOf("."), (std::vector<std::string>{"tessaly.ini"}));
     }},
    {"NamedPipeNeitherBlocksNorIsReplaced",
     [](S&) { ASSERT_EQ(::mkfifo("tessaly.ini", 0666), 0); ASSERT_TRUE(GiveToChildUser("tessaly.ini")); }, -1,
     [](S& t) {
       EXPECT_TRUE(fs::is_fifo("tessaly.ini"));
       EXPECT_EQ(t.EntriesOf("."), (std::vector<std::string>{"tessaly.ini"}));
     }},
};

TEST_P(SaveCases, SaveAsAnOrdinaryUser) {
  const AccessCase& c = GetParam();
  c.arrange(*this);
  if (HasFatalFailure()) return;
  const ChildOutcome outcome = RunInChild(&SaveAsChild, ChildUser::kUnprivileged);
  ::chmod(dir_.c_str(), 0700);
  ASSERT_TRUE(outcome.value.has_value()) << outcome.failure;
  EXPECT_EQ(*outcome.value, c.result);
  c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveCases, ::testing::ValuesIn(kSaveCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Root (a system session, sudo) saving a user's file: the file is replaced in
// one step as always, and stays the user's, with its mode, so that the user
// can still read it. As an ordinary user the file is the user's own anyway.
TEST_F(Arena, SaveAsRootKeepsTheUsersOwnerAndMode) {
  File("tessaly.ini", kOld, 0640);
  const uid_t owner = OwnerOf("tessaly.ini");
  const ino_t before = InodeOf("tessaly.ini");
  const ChildOutcome outcome = RunInChild(&SaveAsChild, ChildUser::kSame);
  ASSERT_TRUE(outcome.value.has_value()) << outcome.failure;
  EXPECT_EQ(*outcome.value, 0);
  EXPECT_TRUE(IsNewContent("tessaly.ini"));
  EXPECT_NE(InodeOf("tessaly.ini"), before) << "not replaced in one step";
  EXPECT_EQ(OwnerOf("tessaly.ini"), owner);
  EXPECT_EQ(ModeOf("tessaly.ini"), 0640u);
  EXPECT_EQ(EntriesOf("."), (std::vector<std::string>{"tessaly.ini"}));
}

// The reader: 0 when the seven lines were read, 1 when the name cannot be
// opened as a regular file.
const AccessCase kLoadCases[] = {
    {"ReadOnlyFileIsRead", [](S& t) { t.File("tessaly.ini", kOld, 0444); }, 0, [](S&) {}},
    {"FileWithoutReadPermission", [](S& t) { t.File("tessaly.ini", kOld, 0200); }, 1, [](S&) {}},
    {"LinkIsFollowed",
     [](S& t) {
       t.Dir("real", 0755);
       t.File("real/target.ini", kOld, 0644);
       t.Link("real/target.ini", "tessaly.ini");
     },
     0, [](S&) {}},
    {"NamedPipeDoesNotBlockTheStart",
     [](S&) { ASSERT_EQ(::mkfifo("tessaly.ini", 0666), 0); ASSERT_TRUE(GiveToChildUser("tessaly.ini")); }, 1,
     [](S&) { EXPECT_TRUE(fs::is_fifo("tessaly.ini")); }},
    {"LinkToADevice", [](S& t) { t.Link("/dev/zero", "tessaly.ini"); }, 1, [](S&) {}},
    {"Directory", [](S& t) { t.Dir("tessaly.ini", 0755); }, 1, [](S&) {}},
};

TEST_P(LoadCases, LoadAsAnOrdinaryUser) {
  const AccessCase& c = GetParam();
  c.arrange(*this);
  if (HasFatalFailure()) return;
  const ChildOutcome outcome = RunInChild(&LoadAsChild, ChildUser::kUnprivileged);
  ASSERT_TRUE(outcome.value.has_value()) << outcome.failure;
  EXPECT_EQ(*outcome.value, c.result);
  c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadCases, ::testing::ValuesIn(kLoadCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The child really runs without root's rights: it cannot write where only
// root may (the check above would pass vacuously otherwise).
TEST(ChildProcess, UnprivilegedChildCannotWriteARootOnlyDirectory) {
  char pattern[] = "/tmp/tessaly-rootonly-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const ChildOutcome outcome = RunInChild(
      [&dir] {
        const std::string probe = dir + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) ::close(fd);
        return fd >= 0 ? 1 : 0;
      },
      ChildUser::kUnprivileged);
  const bool rootOwned = ::geteuid() == 0;
  fs::remove_all(dir);
  ASSERT_TRUE(outcome.value.has_value()) << outcome.failure;
  // As root the directory is root's and the child must be refused; as an
  // ordinary user the directory is its own and the write goes ahead.
  EXPECT_EQ(*outcome.value, rootOwned ? 0 : 1);
}

}  // namespace
