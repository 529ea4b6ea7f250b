/*
 * Passes a result from a forked child to its parent through a pipe, as one tag byte followed by a
 * raw int or an error text. The child drops root's rights first if asked, then runs the body and
 * leaves with _exit, so the parent's exit handlers and stdio buffers are not run a second time.
 * The parent reads to end of file, reaps the child, and lets the wait status and the message
 * together decide between a value and a failure text.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Effective capabilities of this process, from /proc; nullopt when unreadable.
std::optional<unsigned long long> EffectiveCapabilities() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return std::nullopt;
  std::optional<unsigned long long> caps;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned long long value = 0;
    // The blank in the format also matches the tab after the label; a line with another label
    // converts nothing and is passed over.
    if (std::sscanf(line, "CapEff: %llx", &value) == 1) {
      caps = value;
      break;
    }
  }
  std::fclose(status);
  return caps;
}

// In the child: "" when it now runs without root's rights, else why not.
std::string DropRights() {
  if (::geteuid() == 0) {
    // Groups go before the uid: once uid 0 is left, the process may no longer change them.
    if (::setgroups(0, nullptr) != 0) return std::string("setgroups: ") + std::strerror(errno);
    if (::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0)
      return std::string("setresgid: ") + std::strerror(errno);
    // Leaving uid 0 clears every capability (no SECBIT_KEEP_CAPS is set).
    if (::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0)
      return std::string("setresuid: ") + std::strerror(errno);
  }
  // Checked for a caller that was not root as well, so an ordinary user holding capabilities is
  // refused too.
  if (::geteuid() == 0) return "still root";
  const std::optional<unsigned long long> caps = EffectiveCapabilities();
  if (!caps) return "cannot read the capabilities from /proc/self/status";
  if (*caps != 0) return "capabilities left after dropping root";
  return "";
}

void WriteAllOrDie(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(3);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

ChildOutcome RunInChild(const std::function<int()>& body, ChildUser user, unsigned timeoutSeconds) {
  ChildOutcome outcome;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    outcome.failure = std::string("pipe: ") + std::strerror(errno);
    return outcome;
  }
  // Output still buffered here would be copied into the child and could appear twice if the body
  // flushes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    outcome.failure = std::string("fork: ") + std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return outcome;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    ::alarm(timeoutSeconds);
    // The message goes first, tagged: 'E' and text when the rights could not
    // be dropped, 'V' and the value otherwise.
    if (user == ChildUser::kUnprivileged) {
      const std::string error = DropRights();
      if (!error.empty()) {
        WriteAllOrDie(pipeFds[1], "E", 1);
        WriteAllOrDie(pipeFds[1], error.data(), error.size());
        ::_exit(0);
      }
    }
    const int value = body();
    WriteAllOrDie(pipeFds[1], "V", 1);
    WriteAllOrDie(pipeFds[1], &value, sizeof value);
    ::_exit(0);
  }

  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }

  // A death by signal outranks whatever message arrived before it.
  if (WIFSIGNALED(status)) {
    outcome.failure = WTERMSIG(status) == SIGALRM ? "the child hung (killed after the timeout)"
                                                  : std::string("the child died of signal ") + std::to_string(WTERMSIG(status));
  } else if (message.size() == 1 + sizeof(int) && message[0] == 'V') {
    int value = 0;
    // The int starts at offset 1, so it is copied out rather than read through a misaligned
    // pointer.
    std::memcpy(&value, message.data() + 1, sizeof value);
    outcome.value = value;
  } else if (!message.empty() && message[0] == 'E') {
    outcome.failure = "cannot drop root's rights: " + message.substr(1);
  } else {
    // Status 3 can come from WriteAllOrDie; a body that exits by itself also ends here.
    outcome.failure = "the child ended without a result (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return outcome;
}

bool GiveToChildUser(const std::string& path) {
  if (::geteuid() != 0) return true;
  // For a symbolic link this changes the link itself, not its target.
  return ::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}
