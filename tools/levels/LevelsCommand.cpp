#include "LevelsCommand.h"

#include "Verifier.h"

#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>

namespace levels {

namespace {

constexpr int kUsageError = 2;

int usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "coilix-levels: %s\n", problem.c_str());
    std::fprintf(stderr,
        "usage: coilix-levels verify DIR|FILE...\n"
        "       coilix-levels rate FILE\n"
        "       coilix-levels generate --from N --to M --seed S [--out DIR]\n"
        "       coilix-levels play --levels A-B [--data-dir DIR]\n");
    return kUsageError;
}

int verify(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return usage("verify needs a directory or files");
    std::vector<std::string> missing;
    const auto files = collectLevelFiles(paths, missing);
    for (const auto& name : missing)
        std::printf("%s: no such file or directory\n", name.c_str());
    const auto started = std::chrono::steady_clock::now();
    int passed = 0, failed = 0;
    for (const auto& file : files) {
        const LevelReport report = verifyLevelFile(file);
        std::printf("%s\n", report.line().c_str());
        (report.passed() ? passed : failed) += 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("verified %d levels: %d pass, %d fail (%.2f s)\n", passed + failed, passed, failed, seconds);
    return failed == 0 && missing.empty() && !files.empty() ? 0 : 1;
}

int rate(const std::vector<std::string>& paths)
{
    if (paths.size() != 1)
        return usage("rate takes one file");
    const LevelReport report = verifyLevelFile(paths.front());
    std::printf("%s\n", report.line().c_str());
    return report.passed() ? 0 : 1;
}

}

int runLevelsCommand(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return usage("");
    // The tools build many boards; the game's information lines would drown the report.
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "verify")
        return verify(rest);
    if (command == "rate")
        return rate(rest);
    return usage("unknown command \"" + command + "\"");
}

}
