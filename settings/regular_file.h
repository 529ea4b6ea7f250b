// Opening the settings file only when it is an ordinary file: a named pipe,
// a device or a directory under that name counts as a file that cannot be
// opened, and none of them may block the program.
#pragma once
#include <string>

#include "settings/file_descriptor.h"

// Opens path with flags (O_RDONLY or O_WRONLY, never O_CREAT) without waiting
// for the other end of a pipe, and keeps it only when it is a regular file.
// Invalid when it cannot be opened or is anything else.
FileDescriptor OpenRegularFile(const char* path, int flags);

// Where path leads after following symbolic links, each relative one from its
// own directory. Stops at the first name that is not a link or does not
// exist, so a dangling link gives the file it would create; a loop gives up
// and returns path, whose later open then fails.
std::string FollowLinks(const char* path);

// The directory part of path with its slash ("" for a bare name).
std::string DirectoryPrefix(const std::string& path);
