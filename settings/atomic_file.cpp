#include "settings/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settings/file_descriptor.h"
#include "settings/regular_file.h"

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

namespace {

// The new file gets the owner of the one it replaces: root saving a user's
// file must not leave it to root. Changed only where it differs, so that an
// ordinary user's own file never needs a right the user lacks.
bool GiveOwner(int fd, const FileOwner& owner) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const uid_t user = st.st_uid == owner.user ? static_cast<uid_t>(-1) : owner.user;
  const gid_t group = st.st_gid == owner.group ? static_cast<gid_t>(-1) : owner.group;
  if (user == static_cast<uid_t>(-1) && group == static_cast<gid_t>(-1)) return true;
  return ::fchown(fd, user, group) == 0;
}

}  // namespace

ReplaceResult ReplaceFileAtomically(const std::string& path, std::string_view text, mode_t permissions,
                                    std::optional<FileOwner> owner) {
  std::string temp = path + ".tmp-XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.Valid()) {
    const bool noWriteAccess = errno == EACCES || errno == EPERM || errno == EROFS;
    return noWriteAccess ? ReplaceResult::kNoRoomBeside : ReplaceResult::kFailed;
  }
  if (owner && !GiveOwner(fd.Get(), *owner)) {
    fd.Close();
    ::unlink(temp.c_str());
    return ReplaceResult::kCannotKeepOwner;
  }

  // After the owner: a change of owner clears the set-id bits.
  const bool written =
      ::fchmod(fd.Get(), permissions) == 0 && WriteAll(fd.Get(), text) && ::fsync(fd.Get()) == 0;
  if (!fd.Close() || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return ReplaceResult::kFailed;
  }

  // Makes the rename itself durable; the new content is in place either way.
  const std::string directory = DirectoryPrefix(path);
  FileDescriptor dir(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
  return ReplaceResult::kReplaced;
}
