// Fuzz target: a saves file as the store finds it on disk.
//
// The bytes become prefs.sqlite in a fresh directory, and what follows a line "COILIX-WAL" (if one does) its
// write-ahead log prefs.sqlite-wal, as a kill leaves it, or a log from another save; the store must open it (or
// set it or the log aside, or keep its values in memory), read every typed value, take a change and write
// out, without a crash or undefined behaviour. A file it reads must read back with the change after the
// write-out.
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

class QuietLog final : public engine::LogSink {
public:
    QuietLog() { m_previous = engine::Log::setSink(this); }
    void write(engine::LogLevel, std::string_view) override { }

private:
    engine::LogSink* m_previous { nullptr };
};

std::filesystem::path scratch()
{
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "coilix-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void writeWhole(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QuietLog quiet;
    const std::filesystem::path dir = scratch();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / "prefs.sqlite";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view LogMark = "\nCOILIX-WAL\n";
    const std::size_t mark = bytes.find(LogMark);
    writeWhole(file, bytes.substr(0, mark));
    if (mark != std::string_view::npos)
        writeWhole(dir / "prefs.sqlite-wal", bytes.substr(mark + LogMark.size()));

    bool wrote = false;
    {
        engine::KeyValueStore store(file);
        for (const engine::StoreEntry& entry : store.entries()) {
            static_cast<void>(store.getInt(entry.key));
            static_cast<void>(store.getFloat(entry.key));
            static_cast<void>(store.getText(entry.key));
        }
        store.setInt("MyLevel", 7);
        wrote = static_cast<bool>(store.writeOut());
    }
    if (wrote && engine::KeyValueStore(file).getInt("MyLevel") != 7)
        std::abort();
    return 0;
}
