#include "settings/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many hops as the kernel follows before it reports a loop.
constexpr int kMaxLinkHops = 40;

}  // namespace

FileDescriptor OpenRegularFile(const char* path, int flags) {
  // Without O_NONBLOCK opening a named pipe waits for a writer (or reader)
  // that never comes.
  FileDescriptor fd(::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) return fd;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return FileDescriptor();
  const int status = ::fcntl(fd.Get(), F_GETFL);
  if (status == -1 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) == -1) return FileDescriptor();
  return fd;
}

std::string DirectoryPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FollowLinks(const char* path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // st_size is the link's length, but it may change under us: read with
    // room for one more byte and retry the hop if it was filled.
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return current;
    if (static_cast<std::size_t>(length) == target.size()) continue;
    target.resize(static_cast<std::size_t>(length));
    current = !target.empty() && target[0] == '/' ? target : DirectoryPrefix(current) + target;
  }
  return path;
}
