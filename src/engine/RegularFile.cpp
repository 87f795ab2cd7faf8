/*
 * Reads, appends to and replaces files through raw POSIX descriptors, and turns failures into
 * reason texts. For reading and appending, the path is opened first, mustBeRegular then judges the
 * open descriptor, and after that the bytes are read or the descriptor becomes a FILE*. Replacing
 * takes another route: it writes a fresh neighbour file and renames it into place. Descriptor
 * holds the open file in between, so an early return closes it.
 */
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

// Takes the errno of a failed open or stat, which callers pass at once, before another call can
// change it.
std::string openFailure(int error)
{
    if (error == ENOENT)
        return "file not found or unreadable";
    // A directory opened to write.
    if (error == EISDIR)
        return "not a regular file (a directory)";
    // A pipe opened to write with nobody reading it.
    if (error == ENXIO)
        return "not a regular file (a named pipe or a device with nobody at the other end)";
    return std::string("file not found or unreadable (") + std::strerror(error) + ")";
}

// Owns one descriptor, with -1 meaning nothing to close. It cannot be copied, since two owners
// would close the same number twice; release() gives the descriptor away and leaves -1 behind.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The descriptor refused unless it is a regular file; then set back to blocking reads and writes, which a
// regular file never waits on anyway.
Result<void> mustBeRegular(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Error { std::string("cannot be looked at (") + std::strerror(errno) + ")" };
    if (!S_ISREG(status.st_mode))
        return Error { "not a regular file (" + kindOf(status.st_mode) + ")" };
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {};
}

std::string tooLarge(std::size_t limit, std::string_view what)
{
    return "larger than " + std::to_string(limit) + " bytes (the limit for " + std::string(what) + ")";
}

Result<std::string> readUpTo(int fd, std::size_t limit, std::string_view what)
{
    std::string text;
    char buffer[64 * 1024];
    // One byte past the limit tells a file that is too large, without reading the rest of it.
    while (text.size() <= limit) {
        // With a limit of 100000 the first read asks for 65536 bytes and, if it gets them, the
        // next asks for 34465. Getting those too makes 100001, which ends the loop and refuses the
        // file.
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error { std::string("could not be read (") + std::strerror(errno) + ")" };
        // Zero bytes is the end of the file, and the one way to succeed. A file of exactly `limit`
        // bytes gets here through a last read that asks for one byte.
        if (got == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return Error { tooLarge(limit, what) };
}

}

Result<std::string> readRegularFile(const std::filesystem::path& file, std::size_t limit, std::string_view what)
{
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return Error { openFailure(errno) };
    if (Result<void> regular = mustBeRegular(fd.get()); !regular)
        return Error { regular.error() };
    // Refuses a large file before any of it is read. The size may change afterwards, so readUpTo
    // still counts for itself, and a failed fstat here just leaves the decision to it.
    struct stat status {};
    if (::fstat(fd.get(), &status) == 0 && static_cast<std::size_t>(status.st_size) > limit)
        return Error { tooLarge(limit, what) };
    return readUpTo(fd.get(), limit, what);
}

Result<std::string> readRegularFileOrInput(const std::string& file, std::size_t limit, std::string_view what)
{
    if (file == "-")
        return readUpTo(STDIN_FILENO, limit, what);
    return readRegularFile(file, limit, what);
}

Result<std::FILE*> appendToRegularFile(const std::filesystem::path& file)
{
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return Error { openFailure(errno) };
    if (Result<void> regular = mustBeRegular(fd.get()); !regular)
        return Error { regular.error() };
    // fdopen takes over the descriptor only when it succeeds. Until then Descriptor must still
    // close it, so release() comes after the check.
    std::FILE* stream = ::fdopen(fd.get(), "a");
    if (!stream)
        return Error { std::string("cannot be opened (") + std::strerror(errno) + ")" };
    fd.release();
    return stream;
}

Result<void> replaceRegularFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    // A missing temporary file is not an error for remove, so only a leftover that cannot be
    // removed stops here.
    std::filesystem::remove(temporary, error);
    if (error)
        return Error { "cannot clear " + temporary.string() + " (" + error.message() + ")" };
    // O_EXCL makes the open fail if something has taken the name again since the removal, instead
    // of writing into it.
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return Error { "cannot write " + temporary.string() + " (" + std::strerror(errno) + ")" };
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty
    // input skips the loop and leaves an empty file.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            // The reason is copied before the cleanup, which may set errno itself.
            const std::string why = std::strerror(errno);
            std::filesystem::remove(temporary, error);
            return Error { "cannot write " + temporary.string() + " (" + why + ")" };
        }
        written += static_cast<std::size_t>(put);
    }
    // Some file systems report a failed write only at close, so it is checked before the rename.
    // release() comes first to keep the destructor from closing the number a second time.
    if (::close(fd.release()) != 0) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temporary, error);
        return Error { "cannot write " + temporary.string() + " (" + why + ")" };
    }
    // The old file stays untouched up to this step. The temporary file is in the same directory,
    // as a rename cannot cross file systems.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // remove reuses `error`, so its message is taken first.
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return Error { "cannot replace " + file.string() + " (" + why + ")" };
    }
    return {};
}

std::optional<std::string> notARegularFile(const std::filesystem::path& file)
{
    struct stat status {};
    // stat follows links, so a link that leads nowhere also gives ENOENT and counts as nothing
    // there.
    if (::stat(file.c_str(), &status) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(openFailure(errno));
    if (!S_ISREG(status.st_mode))
        return "not a regular file (" + kindOf(status.st_mode) + ")";
    return std::nullopt;
}

}
