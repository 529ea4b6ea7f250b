// Saving a small text file over an older one without ever leaving a part of
// either, wherever that can be done.
#pragma once
#include <string_view>

// Saves text as the file at path; 0 on success, -1 on failure.
// - A symbolic link is followed: its target is replaced and the link stays.
// - An existing file that cannot be opened for writing (read-only, or not a
//   regular file: a pipe, a device, a directory) is left as it was: -1.
// - Otherwise a new file beside it takes its place in one rename, keeping its
//   permissions and its owner; a missing file is created that way with the
//   usual ones.
// - Where no new file can be made beside it (a directory we may not write to)
//   or it could not keep the owner (another user's file that we may write)
//   but the file itself is writable, it is rewritten in place: emptied,
//   written, flushed to the disk. So is a file with several hard links, so
//   that all its names keep showing the same file.
int SaveTextFile(const char* path, std::string_view text);
