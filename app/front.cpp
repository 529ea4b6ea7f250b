// The program that `tessaly` names: a front with nothing but the C library,
// so that it runs within a millisecond of its start. It blocks the close
// signals and hands over (exec) to the meter (beside it in a build tree,
// in ../libexec/tessaly/ where it is installed), which loads Qt and
// its many libraries before its main can install handlers: a signal in that
// time would otherwise end it by the default action. Blocked signals stay
// blocked across exec and wait, pending, until the meter's handlers are in
// place and it unblocks them.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

int main(int, char** argv) {
  sigset_t closeSignals;
  sigemptyset(&closeSignals);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&closeSignals, signal);
  sigprocmask(SIG_BLOCK, &closeSignals, nullptr);

  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    std::fprintf(stderr, "tessaly: cannot find this program's folder: %s\n", std::strerror(errno));
    return 1;
  }
  path[length] = '\0';
  char* slash = std::strrchr(path, '/');
  // Installed, the meter stays off the PATH in libexec; in a build tree it
  // lies beside this program.
  constexpr char kInstalled[] = "../libexec/tessaly/tessaly-meter";
  constexpr char kBeside[] = "tessaly-meter";
  if (slash == nullptr || static_cast<std::size_t>(slash + 1 - path) + sizeof kInstalled > sizeof path) {
    std::fprintf(stderr, "tessaly: cannot name the meter beside %s\n", path);
    return 1;
  }
  std::memcpy(slash + 1, kInstalled, sizeof kInstalled);
  if (access(path, X_OK) != 0) std::memcpy(slash + 1, kBeside, sizeof kBeside);
  // argv as it came, so that the meter's name on the desktop stays "tessaly".
  execv(path, argv);
  std::fprintf(stderr, "tessaly: cannot start %s: %s\n", path, std::strerror(errno));
  return 1;
}
