// ScratchFile: a saves file in a fresh temporary folder, removed with the folder when the benchmark ends, so
// store benchmarks measure a real SQLite file rather than memory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFile {
public:
    ScratchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "coilix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_dir = pattern;
    }
    ~ScratchFile() { std::filesystem::remove_all(m_dir); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    std::filesystem::path file() const { return m_dir / "prefs.sqlite"; }

private:
    std::filesystem::path m_dir;
};
