/*
 * Takes level files through loading, the board probe, rating and the certificate check, and
 * gathers the outcome in a LevelReport. Each stage needs the one before it, so a file that does
 * not load or a board that does not settle ends early with the later fields left at their
 * defaults. verifyLevelFiles spreads files over threads but hands on log lines and reports in the
 * order given, on the calling thread. collectLevelFiles makes that list from files and
 * directories.
 */
#include "Verifier.h"

#include "content/LevelJson.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace levels {

// Either proof is enough: a certificate that wins when checked also settles a level on which the
// search ran out of budget.
bool LevelReport::winnable() const
{
    return metrics.verdict == Verdict::Solvable || (hasCertificate && certificate.wins);
}

// A certificate is optional, but one that is present and fails sinks the level even when the
// solver found a win of its own.
bool LevelReport::passed() const
{
    return loaded() && probe.playable() && winnable() && (!hasCertificate || certificate.wins);
}

std::string LevelReport::line() const
{
    const std::string name = level > 0 ? fmt::format("level {}", level) : path;
    if (!loaded()) {
        std::string text = fmt::format("{}: not loaded", name);
        if (!untripledColours.empty()) {
            text = fmt::format("{}: {}:", name, verdictName(Verdict::NotTriples));
            for (const auto& colour : untripledColours)
                text += " " + colour + ";";
            // Drops the semicolon after the last colour.
            text.pop_back();
        }
        for (const auto& error : errors)
            text += "\n  " + describeError(error);
        return text;
    }
    if (!probe.ok())
        return fmt::format("{}: board did not settle: {}", name, probe.problem);
    if (!probe.boardProblems.empty()) {
        std::string text = fmt::format("{}: board cannot be played as it stands:", name);
        for (const auto& problem : probe.boardProblems)
            text += "\n  " + problem;
        return text;
    }
    LevelMetrics shown = metrics;
    // Here the certificate alone proves the win. Every win taps each spring once, so the least
    // number of taps is the number of springs. Only the copy is changed; metrics keeps the
    // solver's verdict.
    if (winnable() && shown.verdict != Verdict::Solvable) {
        shown.verdict = Verdict::Solvable;
        shown.minimumTaps = shown.springs;
    }
    std::string text = fmt::format("{}: {}", name, describeMetrics(shown));
    if (hasCertificate)
        text += certificate.wins ? " certificate=ok" : " certificate=FAILS (" + certificate.problem + ")";
    else
        text += " certificate=none";
    if (!winnable() && !metrics.reason.empty())
        text += "\n  why: " + metrics.reason;
    return text;
}

LevelReport verifyLevel(const LevelFile& file, const RatingOptions& options)
{
    LevelReport report;
    report.path = file.path;
    report.level = file.layout.level;
    report.probe = probeLayout(file.layout);
    if (!report.probe.ok())
        return report;
    const Puzzle puzzle = puzzleFromLayout(file.layout, report.probe);
    RatingOptions rating = options;
    const auto level = static_cast<std::uint64_t>(std::max(file.layout.level, 0));
    // Mixing in the level number makes the seed depend on the level and not on which thread takes
    // it or when. The product wraps at 64 bits, and level 0, which also stands in for negative
    // numbers, leaves the given seed as it is.
    rating.seed = options.seed ^ (level * std::uint64_t { 0x9E3779B97F4A7C15 });
    report.metrics = rateLevel(puzzle, rating);
    report.hasCertificate = file.extras.hasCertificate;
    if (report.hasCertificate)
        report.certificate = checkCertificate(puzzle, file.extras.certificate);
    return report;
}

namespace {

// Springs per colour name over every spawner's SpringColors fields, straight from the text.
std::vector<std::string> untripledColours(const std::filesystem::path& path)
{
    // Through the game's own checked reader, so a file refused there (a pipe, a hostile text) is not read here.
    engine::Result<std::string> text = content::readLevelText(path);
    engine::Result<nlohmann::ordered_json> parsed = text ? content::parseLevelJson(*text) : engine::Error { text.error() };
    // A file that cannot be read or parsed becomes a null value here, which fails the object test
    // below and gives an empty list.
    const nlohmann::ordered_json root = parsed ? std::move(*parsed) : nlohmann::ordered_json();
    std::map<std::string, int> totals;
    if (root.is_object() && root.contains("spawners") && root["spawners"].is_array()) {
        for (const auto& spawner : root["spawners"]) {
            if (!spawner.is_object())
                continue;
            // A prefix test: "SpringColors" followed by anything counts, provided the value is a
            // string.
            for (const auto& [key, value] : spawner.items())
                if (key.rfind("SpringColors", 0) == 0 && value.is_string())
                    ++totals[value.get<std::string>()];
        }
    }
    std::vector<std::string> untripled;
    for (const auto& [colour, total] : totals)
        if (total % 3 != 0)
            untripled.push_back(fmt::format("{} has {} springs", colour, total));
    return untripled;
}

}

LevelReport verifyLevelFile(const std::filesystem::path& path, const RatingOptions& options)
{
    LevelFileResult read = readLevelFile(path);
    if (!read.ok()) {
        LevelReport report;
        report.path = path.string();
        // There is no layout to ask, so the number comes from the file name.
        report.level = levelNumberFromName(path);
        report.errors = read.errors;
        report.untripledColours = untripledColours(path);
        // Makes sure that a failed read carries at least one error to print.
        if (report.errors.empty())
            report.errors.push_back({ path.string(), "", "could not be read" });
        return report;
    }
    return verifyLevel(*read.file, options);
}

namespace {

// A level's outcome as a worker left it, for the calling thread to hand on in order.
struct Proven {
    LevelReport report;
    std::vector<engine::LogLine> lines;
    bool ready { false };
};

}

void verifyLevelFiles(const std::vector<std::filesystem::path>& files, int threads,
    const std::function<void(const LevelReport&)>& done, const RatingOptions& options)
{
    // Never more workers than files, and a thread count below 1 counts as 1. An empty list takes
    // the plain loop and does nothing.
    const std::size_t workers = std::min(static_cast<std::size_t>(std::max(threads, 1)), files.size());
    if (workers <= 1) {
        for (const auto& file : files)
            done(verifyLevelFile(file, options));
        return;
    }
    // Sized once before any worker starts, so no element moves while others are being filled.
    std::vector<Proven> proven(files.size());
    std::mutex lock;
    std::condition_variable readied;
    std::atomic<std::size_t> next { 0 };
    auto work = [&] {
        // The atomic increment gives each index to exactly one worker.
        for (std::size_t i = next++; i < files.size(); i = next++) {
            Proven result;
            {
                // Holds back this thread's log lines so that levels running side by side do not
                // mix theirs; the block ends the capture before the result is published.
                engine::ThreadCapturingLog log;
                result.report = verifyLevelFile(files[i], options);
                result.lines = log.lines();
            }
            result.ready = true;
            std::lock_guard hold(lock);
            proven[i] = std::move(result);
            readied.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < workers; ++t)
        pool.emplace_back(work);
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::unique_lock hold(lock);
        // The test covers a result that was ready before the wait began as well as wake-ups meant
        // for another file. If file 2 finishes first, it stays in its place until 0 and 1 have
        // been handed on.
        readied.wait(hold, [&] { return proven[i].ready; });
        Proven result = std::move(proven[i]);
        // Released before the callback, so a slow one does not keep workers from storing results.
        hold.unlock();
        for (const engine::LogLine& line : result.lines)
            engine::Log::write(line.level, line.text);
        done(result.report);
    }
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& worker : pool)
        worker.join();
}

namespace {

// Every entry of the directory that bears a level's name, whatever it is, and the name of every level missing
// between 1 and the highest one there, as the game would look for it.
std::vector<std::filesystem::path> levelsInDirectory(const std::filesystem::path& directory, std::string& problem)
{
    // Ordered by level number. If two entries give the same number, the first one listed stays.
    std::map<int, std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        // Never asks what the entry is: a link that loops would throw, and a pipe or a directory named as a
        // level is a level the game cannot read, which its own read reports.
        if (const int level = levelNumberFromName(it->path()); level > 0)
            found.emplace(level, it->path());
    }
    // The levels found before the failure are still returned alongside the problem.
    if (error)
        problem = fmt::format("{}: cannot be listed: {}", directory.string(), error.message());
    std::vector<std::filesystem::path> files;
    // With levels 1 and 3 present, the list is 1, "002.json" and 3; reading the absent file then
    // reports the gap as a level that did not load.
    const int highest = found.empty() ? 0 : found.rbegin()->first;
    for (int level = 1; level <= highest; ++level) {
        const auto it = found.find(level);
        files.push_back(it != found.end() ? it->second : directory / fmt::format("{:03}.json", level));
    }
    return files;
}

}

std::vector<std::filesystem::path> collectLevelFiles(const std::vector<std::string>& arguments, std::vector<std::string>& problems)
{
    std::vector<std::filesystem::path> files;
    for (const std::string& argument : arguments) {
        const std::filesystem::path path(argument);
        std::error_code error;
        // With an error code this does not throw, and a path that does not exist counts as a file.
        if (!std::filesystem::is_directory(path, error)) {
            // A file, or whatever stands there: its read names what is wrong with it.
            files.push_back(path);
            continue;
        }
        std::string problem;
        std::vector<std::filesystem::path> found = levelsInDirectory(path, problem);
        if (!problem.empty())
            problems.push_back(problem);
        else if (found.empty())
            problems.push_back(fmt::format("{}: holds no level files (NNN.json)", argument));
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

}
