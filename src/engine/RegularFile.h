// RegularFile: reading, and opening to append to, files that must be ordinary files on disk.
//
// A path the game or its tools are given may name anything: a pipe (opening it waits for the other end), a
// device (/dev/zero never ends), a directory, a link that loops or leads nowhere. Every reader of such a file
// comes here, and so does every writer that appends to a file it does not replace whole (the log, the
// analytics files):
// - Only a regular file is used; a link is followed to what it names. What it names is looked at after it is
//   opened (open, then fstat), so nothing can be swapped in between the look and the read.
// - Opening never waits: it is non-blocking, so a pipe with nobody at the other end is refused at once, and a
//   pipe with somebody there is refused as not a regular file.
// - A read takes at most `limit` bytes and refuses a file that holds more (it reads one byte past the limit to
//   know, never the rest), so a file that grows while it is read is refused too.
// - A file replaced whole is written beside it and renamed over it, so a pipe or a device left where the
//   written copy goes is never opened either.
// - Failures come back as a reason for the caller's sentence, which names the file: "not a regular file (a
//   named pipe)", "larger than 1048576 bytes (the limit for a level file)", "file not found or unreadable".
#pragma once

#include "Result.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole text of a regular file of at most `limit` bytes. `what` names the kind of file for the limit's
// reason ("a level file").
Result<std::string> readRegularFile(const std::filesystem::path& file, std::size_t limit, std::string_view what);

// As readRegularFile, but "-" reads standard input (whatever it is: the caller asked for it) up to the limit.
Result<std::string> readRegularFileOrInput(const std::string& file, std::size_t limit, std::string_view what);

// Opens a regular file to append to, creating it (mode 0644 before the umask) when missing. The FILE* is the
// caller's to fclose.
Result<std::FILE*> appendToRegularFile(const std::filesystem::path& file);

// Replaces the file whole: the bytes go to "<file>.tmp", made anew (whatever was left there is removed first,
// never opened), and then take the file's place in one rename, whatever stood there.
Result<void> replaceRegularFile(const std::filesystem::path& file, std::string_view bytes);

// Why what stands at `file` is not a regular file, or nothing when it is one or nothing stands there: for a
// file that a library opens itself (SQLite would wait on a pipe). Looks only; opens nothing.
std::optional<std::string> notARegularFile(const std::filesystem::path& file);

}
