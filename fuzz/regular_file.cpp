// Fuzz target: what may stand at a path the game reads or appends to, through engine/RegularFile.
//
// The first byte picks what stands there (a regular file, a named pipe with or without a reader, a directory,
// a link that loops, a link to nothing, a link to a regular file, nothing at all), the next two the read
// limit, the rest is the file's text. Whatever it is, neither the read nor the append nor the look may wait
// (a hang is a fault under -timeout); a regular file within the limit must read back as its text, one over it
// must be refused as too large, everything that is not a regular file must be refused by all three, and
// replacing it whole must make it the regular file with the text (a directory excepted, which it refuses).
#include "engine/RegularFile.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Entry : std::uint8_t { Regular, Pipe, PipeWithReader, Directory, LinkLoop, LinkToNothing, LinkToRegular, Nothing, Count };

const std::filesystem::path& scratch()
{
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "coilix-fuzz-file-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return directory;
}

void clear()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const auto entry = static_cast<Entry>(data[0] % static_cast<std::uint8_t>(Entry::Count));
    const std::size_t limit = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    clear();
    const std::filesystem::path path = scratch() / "entry";
    const std::filesystem::path target = scratch() / "target";
    int reader = -1;
    switch (entry) {
    case Entry::Regular:
        std::ofstream(path, std::ios::binary) << text;
        break;
    case Entry::Pipe:
    case Entry::PipeWithReader:
        if (::mkfifo(path.c_str(), 0600) != 0)
            std::abort();
        if (entry == Entry::PipeWithReader)
            reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        break;
    case Entry::Directory:
        std::filesystem::create_directory(path);
        break;
    case Entry::LinkLoop:
        std::filesystem::create_symlink(path.filename(), path);
        break;
    case Entry::LinkToNothing:
        std::filesystem::create_symlink(target.filename(), path);
        break;
    case Entry::LinkToRegular:
        std::ofstream(target, std::ios::binary) << text;
        std::filesystem::create_symlink(target.filename(), path);
        break;
    case Entry::Nothing:
    case Entry::Count:
        break;
    }

    const bool regular = entry == Entry::Regular || entry == Entry::LinkToRegular;
    const engine::Result<std::string> read = engine::readRegularFile(path, limit, "a fuzzed file");
    if (regular && text.size() <= limit && (!read || *read != text))
        std::abort();
    if (regular && text.size() > limit && (read || read.error().rfind("larger than ", 0) != 0))
        std::abort();
    if (!regular && read)
        std::abort();

    // Appending creates what is missing, so only a link to nothing and nothing at all may be made regular.
    const bool appendable = regular || entry == Entry::Nothing || entry == Entry::LinkToNothing;
    const engine::Result<std::FILE*> append = engine::appendToRegularFile(path);
    if (append.ok() != appendable)
        std::abort();
    if (append)
        std::fclose(*append);

    // The look agrees with the read, and opens nothing.
    const bool looksRegular = !engine::notARegularFile(path).has_value();
    if (looksRegular != appendable)
        std::abort();

    // Replaced whole, anything but a directory becomes the regular file with the text.
    const engine::Result<void> replaced = engine::replaceRegularFile(path, text);
    if (replaced.ok() == (entry == Entry::Directory))
        std::abort();
    if (replaced) {
        const engine::Result<std::string> again = engine::readRegularFile(path, text.size(), "a fuzzed file");
        if (!again || *again != text)
            std::abort();
    }
    if (reader >= 0)
        ::close(reader);
    return 0;
}
