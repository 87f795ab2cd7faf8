#include "DatabaseFile.h"

#include <string>

namespace engine {

namespace {

constexpr const char* Companions[] = { "-wal", "-shm" };

}

std::filesystem::path brokenFileName(const std::filesystem::path& file)
{
    std::error_code error;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".broken-" + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
}

std::error_code moveDatabase(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error)
        return error;
    for (const char* suffix : Companions) {
        std::filesystem::path companion = from;
        companion += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) {
            std::filesystem::path target = to;
            target += suffix;
            std::filesystem::rename(companion, target, error);
            if (error)
                return error;
        }
    }
    return {};
}

}
