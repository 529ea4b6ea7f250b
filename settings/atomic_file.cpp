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

ReplaceResult ReplaceFileAtomically(const std::string& path, std::string_view text, mode_t permissions) {
  std::string temp = path + ".tmp-XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.Valid()) {
    const bool noWriteAccess = errno == EACCES || errno == EPERM || errno == EROFS;
    return noWriteAccess ? ReplaceResult::kNoRoomBeside : ReplaceResult::kFailed;
  }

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
