#include "settings/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "settings/atomic_file.h"
#include "settings/file_descriptor.h"
#include "settings/regular_file.h"

namespace {

// The process's file creation mask, read without changing it (umask() would
// change it for every thread for a moment).
mode_t CurrentUmask() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  mode_t mask = 077;
  if (status == nullptr) return mask;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned value = 0;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value);
      break;
    }
  }
  std::fclose(status);
  return mask;
}

int RewriteInPlace(FileDescriptor file, std::string_view text) {
  const bool written = ::ftruncate(file.Get(), 0) == 0 && WriteAll(file.Get(), text) && ::fsync(file.Get()) == 0;
  return file.Close() && written ? 0 : -1;
}

}  // namespace

int SaveTextFile(const char* path, std::string_view text) {
  // The rename below must replace the file a link points to, not the link.
  const std::string target = FollowLinks(path);

  // Opened (without emptying it) to learn whether it may be written at all,
  // and kept for the in-place rewrite.
  FileDescriptor existing;
  mode_t permissions = 0;
  std::optional<FileOwner> owner;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    // Checked before the open as well, so that a device is never opened.
    if (!S_ISREG(st.st_mode)) return -1;
    existing = OpenRegularFile(target.c_str(), O_WRONLY);
    if (!existing.Valid() || ::fstat(existing.Get(), &st) != 0) return -1;
    // A file under several names: a rename would give the new content to
    // this name alone and leave the others with the old.
    if (st.st_nlink > 1) return RewriteInPlace(std::move(existing), text);
    permissions = st.st_mode & 07777;
    owner = FileOwner{st.st_uid, st.st_gid};
  } else if (errno == ENOENT) {
    permissions = static_cast<mode_t>(0666 & ~CurrentUmask());
  } else {
    return -1;
  }

  switch (ReplaceFileAtomically(target, text, permissions, owner)) {
    case ReplaceResult::kReplaced:
      return 0;
    case ReplaceResult::kNoRoomBeside:
    case ReplaceResult::kCannotKeepOwner:
      return existing.Valid() ? RewriteInPlace(std::move(existing), text) : -1;
    case ReplaceResult::kFailed:
      break;
  }
  return -1;
}
