// Replacing a small file in one step, so that a crash or a full disk leaves
// either the old content or the new one, never a part of it.
#pragma once
#include <string_view>

// Writes text to a new file beside path, flushes it to the disk and renames
// it over path. Returns 0 on success; -1 on any failure, after removing the
// new file, with whatever was at path left as it was.
int ReplaceFileAtomically(const char* path, std::string_view text);
