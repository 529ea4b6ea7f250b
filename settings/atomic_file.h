// Replacing a small file in one step, so that a crash or a full disk leaves
// either the old content or the new one, never a part of it.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

enum class ReplaceResult {
  kReplaced,
  // No new file could be made beside path (a directory that we may not write
  // to); nothing was changed.
  kNoRoomBeside,
  // The new file could not be given the owner asked for (an ordinary user
  // replacing another user's file); nothing was changed.
  kCannotKeepOwner,
  // Anything else went wrong; nothing was changed.
  kFailed,
};

// Who a file belongs to.
struct FileOwner {
  uid_t user;
  gid_t group;
};

// Writes text to a new file with the given permissions (and owner, when
// given) beside path, flushes it to the disk and renames it over path. On
// failure the new file is removed again and whatever was at path is left as
// it was. path must not be a symbolic link: the rename would replace the
// link, not its target.
ReplaceResult ReplaceFileAtomically(const std::string& path, std::string_view text, mode_t permissions,
                                    std::optional<FileOwner> owner = std::nullopt);

// Writes all of text to fd at its current offset; false on the first failed write.
bool WriteAll(int fd, std::string_view text);
