// Runs a piece of a test in a forked child: to meet a limit or a failure that
// must not reach the test program itself, or to act as an ordinary user. The
// suite runs as root in CI, and root may write to read-only files and
// directories; permission cases therefore run without root's rights.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// The unprivileged user the permission cases run as ("nobody").
inline constexpr uid_t kUnprivilegedId = 65534;

enum class ChildUser {
  kSame,          // as the test runs
  kUnprivileged,  // root drops to kUnprivilegedId with no capabilities left
};

struct ChildOutcome {
  std::optional<int> value;  // what body returned
  std::string failure;       // why there is none: could not drop rights, killed, hung
};

// Forks, becomes user, runs body and hands back its result. A body that runs
// longer than timeoutSeconds is killed and reported as hung. Never skips: if
// the rights cannot be dropped, that is the failure reported.
ChildOutcome RunInChild(const std::function<int()>& body, ChildUser user, unsigned timeoutSeconds = 10);

// Makes path belong to the user the unprivileged child runs as (when the test
// runs as root; an ordinary user owns its files already). True on success.
bool GiveToChildUser(const std::string& path);
