/*
 * Runs one coilix-levels sub-command and turns its outcome into an exit code. runLevelsCommand
 * takes the first argument as the command and hands the rest to a handler, which parses its
 * options before any level work and leaves through usage() with 2 when they are wrong. After that
 * a handler works level by level, prints its findings to stdout, counts failures and ends with 0
 * or 1. A bad level does not stop the ones after it. The log threshold is shared by the whole
 * process: the dispatcher sets it first, and play and pace raise it further.
 */
#include "LevelsCommand.h"

#include "LevelsArguments.h"
#include "LevelGenerator.h"
#include "Curve.h"
#include "DifficultyCurve.h"
#include "LevelPlay.h"
#include "PacedLevels.h"
#include "Population.h"
#include "Verifier.h"

#include "engine/Log.h"
#include "engine/Result.h"
#include <algorithm>
#include <charconv>

#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace levels {

namespace {

// Kept apart from 1, which the handlers return when a level or file failed, so a calling script
// can tell a mistyped command from a bad level.
constexpr int kUsageError = 2;

// Returns the exit code itself, so a handler can refuse its arguments with a single return
// statement. An empty problem prints the table alone, as when the tool is started without
// arguments.
int usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "coilix-levels: %s\n", problem.c_str());
    std::fprintf(stderr,
        "usage: coilix-levels verify DIR|FILE... [--threads N]\n"
        "       coilix-levels rate FILE\n"
        "       coilix-levels probe FILE\n"
        "       coilix-levels certify FILE...\n"
        "       coilix-levels measure FILE... [--players N] [--seed S] [--threads N] [--model]\n"
        "       coilix-levels curve DIR|FILE... --out FILE.png [--csv FILE] [--levels LIST] [--players N] [--seed S] [--threads N] [--model]\n"
        "       coilix-levels generate --from N --to M --seed S [--out DIR]\n"
        "       coilix-levels play --levels A-B[,C-D...] [--data-dir DIR]\n"
        "       coilix-levels pace DIR|FILE... [--paces S,S,...] [--plays N] [--seed S] [--jobs J]\n");
    return kUsageError;
}

// The file's level, or nothing after printing each error the reader found.
std::optional<LevelFile> readOrSay(const std::string& path)
{
    // Errors go to stdout with the rest of the report, not to stderr, which usage() keeps for
    // itself. They are printed before ok() is asked, so the caller only has to count the failure.
    LevelFileResult read = readLevelFile(path);
    for (const auto& error : read.errors)
        std::printf("%s\n", describeError(error).c_str());
    if (!read.ok())
        return std::nullopt;
    return std::move(*read.file);
}

// Bit i of the mask stands for spawner i + 1, since people count spawners from 1: a mask with bits
// 0 and 2 set gives "1, 3", and an empty mask gives "none".
std::string spawnerList(std::uint32_t mask)
{
    std::string text;
    for (int i = 0; i < kMaxSpawners; ++i)
        if (mask & bit(i))
            text += (text.empty() ? "" : ", ") + std::to_string(i + 1);
    return text.empty() ? "none" : text;
}

int probe(const std::vector<std::string>& paths)
{
    if (paths.size() != 1)
        return usage("probe takes one file");
    std::optional<LevelFile> read = readOrSay(paths.front());
    if (!read)
        return 1;
    const ProbeResult result = probeLayout(read->layout);
    // A board that did not settle has no covers worth listing, so its problem is printed and the
    // command ends before the tables are read.
    if (!result.ok()) {
        std::printf("%s: board did not settle: %s\n", paths.front().c_str(), result.problem.c_str());
        return 1;
    }
    // coveredBy and spotBlockedBy are both indexed by spawner, so one index serves the two; j + 1
    // matches the numbering spawnerList uses.
    for (std::size_t j = 0; j < result.coveredBy.size(); ++j)
        std::printf("spawner %zu: covered by %s; its spot holds %s\n", j + 1, spawnerList(result.coveredBy[j]).c_str(),
            spawnerList(result.spotBlockedBy[j]).c_str());
    for (const auto& problem : result.boardProblems)
        std::printf("%s\n", problem.c_str());
    // Board problems do not hide the listing above; they only change the exit code to 1.
    return result.boardProblems.empty() ? 0 : 1;
}

// Solves each file's level on its probed board and writes the winning order into the file as its certificate.
int certify(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return usage("certify needs files");
    int failed = 0;
    for (const std::string& path : paths) {
        std::optional<LevelFile> read = readOrSay(path);
        if (!read) {
            ++failed;
            continue;
        }
        LevelFile file = std::move(*read);
        // The old certificate is marked absent before solving, so tapsForLevel is handed a level
        // that claims none. The flag is set again only once there is a new order to go with it.
        file.extras.hasCertificate = false;
        engine::Result<WinningOrder> order = tapsForLevel(file);
        // A level without a winning order is left as it was on disk, because the file is opened
        // for writing only further down.
        if (!order) {
            std::printf("%s: %s\n", path.c_str(), order.error().c_str());
            ++failed;
            continue;
        }
        file.extras.certificate = order->taps;
        file.extras.hasCertificate = true;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << writeLevelFile(file);
        // Closing flushes what the stream still buffers, so a write that fails late, on a full
        // disk for example, shows in the test that follows. Testing before the close could report
        // success too early.
        out.close();
        if (!out) {
            std::printf("%s: cannot be written\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: certificate of %zu taps written\n", path.c_str(), order->taps.size());
    }
    return failed == 0 ? 0 : 1;
}

int rate(const std::vector<std::string>& paths)
{
    if (paths.size() != 1)
        return usage("rate takes one file");
    const LevelReport report = verifyLevelFile(paths.front());
    std::printf("%s\n", report.line().c_str());
    return report.passed() ? 0 : 1;
}


// verify DIR|FILE... [--threads N]: N levels proven at once (by default one a core of the machine).
int verify(const std::vector<std::string>& arguments)
{
    std::vector<std::string> paths;
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1 and
    // caps large machines at 64, the same range --threads accepts.
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--threads") {
            paths.push_back(arguments[i]);
            continue;
        }
        if (i + 1 >= arguments.size())
            return usage("--threads needs a value");
        // The index moves on to the value here, so arguments[i] in the error below quotes what was
        // typed after --threads, not the option's name.
        const auto number = wholeNumber(arguments[++i]);
        if (!number || *number < 1 || *number > 64)
            return usage("--threads: expected a whole number from 1 to 64, got \"" + arguments[i] + "\"");
        threads = static_cast<int>(*number);
    }
    if (paths.empty())
        return usage("verify needs a directory or files");
    std::vector<std::string> problems;
    const auto files = collectLevelFiles(paths, problems);
    for (const auto& problem : problems)
        std::printf("%s\n", problem.c_str());
    const auto started = std::chrono::steady_clock::now();
    int passed = 0, failed = 0;
    // The two counters are plain ints without a lock, so this callback relies on being called for
    // one report at a time, even though the levels are proven on several threads.
    verifyLevelFiles(files, threads, [&](const LevelReport& report) {
        std::printf("%s\n", report.line().c_str());
        (report.passed() ? passed : failed) += 1;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The thread count printed is capped by the number of levels: 3 levels with 8 threads allowed
    // print 3. The inner max makes that 1 rather than 0 when there were no levels.
    std::printf("verified %d levels: %d pass, %d fail (%.2f s, %d threads)\n", passed + failed, passed, failed, seconds,
        std::min(threads, std::max(passed + failed, 1)));
    // Passing takes more than no failed level: a path that could not be collected, or a run that
    // found no files at all, also gives 1, so an empty directory does not count as verified.
    return failed == 0 && problems.empty() && !files.empty() ? 0 : 1;
}

// The range from..to includes both ends. The zeros are placeholders outside the accepted levels,
// and the default folder is relative to the working directory.
struct GenerateOptions {
    int from { 0 };
    int to { 0 };
    std::uint64_t seed { 0 };
    std::string out { "data/levels" };
};

// Reads the arguments as name and value pairs, since every option of generate takes a value. A
// repeated option replaces its earlier value.
engine::Result<GenerateOptions> parseGenerate(const std::vector<std::string>& arguments)
{
    GenerateOptions options;
    // Whether an option was given is tracked apart from its value, because 0 is a valid seed and
    // could not be told from the default.
    bool haveFrom = false, haveTo = false, haveSeed = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (i + 1 >= arguments.size())
            return engine::Error { name + " needs a value" };
        const std::string& value = arguments[++i];
        // --out is handled before the number is read because its value is a path; the values of
        // the other options must all be whole numbers.
        if (name == "--out") {
            options.out = value;
            continue;
        }
        const auto number = wholeNumber(value);
        if (!number || *number < 0)
            return engine::Error { name + ": expected a whole number, got \"" + value + "\"" };
        if (name == "--from") {
            options.from = static_cast<int>(*number);
            haveFrom = true;
        } else if (name == "--to") {
            options.to = static_cast<int>(*number);
            haveTo = true;
        } else if (name == "--seed") {
            options.seed = static_cast<std::uint64_t>(*number);
            haveSeed = true;
        } else {
            return engine::Error { "unknown option " + name };
        }
    }
    if (!haveFrom || !haveTo || !haveSeed)
        return engine::Error { "generate needs --from, --to and --seed" };
    // --from 5 --to 5 is accepted and makes one level. The upper end of 999 keeps every level
    // within the three digits generate uses for its file names.
    if (options.from < 1 || options.to < options.from || options.to > 999)
        return engine::Error { "levels must run from 1 up to 999, --from no later than --to" };
    return options;
}


// Steps through name and value pairs, keeps the level list both parsed and as typed, and leaves
// the playing and the exit code to playLevels.
int play(const std::vector<std::string>& arguments)
{
    PlayOptions options;
    std::vector<int> levels;
    std::string named;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return usage(arguments[i] + " needs a value");
        const std::string& value = arguments[i + 1];
        if (arguments[i] == "--levels" || arguments[i] == "--level") {
            auto list = parseLevelList(value);
            if (!list)
                return usage(list.error());
            levels = std::move(*list);
            // The text as typed goes along with the parsed numbers, so playLevels has the user's
            // own wording of the list as well. A second --levels replaces both.
            named = value;
        } else if (arguments[i] == "--data-dir") {
            options.dataDir = value;
        } else {
            return usage("unknown option " + arguments[i]);
        }
    }
    if (levels.empty())
        return usage("play needs --levels A-B");
    // The game warns about ordinary moments of play (a spring that is not the leftmost of a trio, ...).
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    return playLevels(levels, named, options, stdout);
}

// What parseMeasure gives back: the arguments that are not options, in the order typed, and the
// population's settings. For curve the files may still be directories, which it expands itself.
struct MeasureArguments {
    std::vector<std::string> files;
    PopulationOptions population;
};

// The population's options shared by measure and curve: --players N (a skill), --seed S, --threads N, --model.
engine::Result<MeasureArguments> parseMeasure(const std::vector<std::string>& arguments)
{
    MeasureArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // --model is the one option without a value, so it must be handled before the check that a
        // value follows; otherwise "--model" at the end of the line would be refused.
        if (name == "--model") {
            parsed.population.where = PopulationOptions::Where::Model;
            continue;
        }
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // "--seed" is an option, while "my--file.json" is a path.
        if (name.rfind("--", 0) != 0) {
            parsed.files.push_back(name);
            continue;
        }
        if (i + 1 >= arguments.size())
            return engine::Error { name + " needs a value" };
        const auto number = wholeNumber(arguments[++i]);
        if (!number || *number < 0)
            return engine::Error { name + ": expected a whole number, got \"" + arguments[i] + "\"" };
        // Each range is part of the condition, so "--players 5000" matches no branch and lands in
        // the last one together with unknown names. That is why its message mentions both causes.
        if (name == "--players" && *number >= 1 && *number <= 1000)
            parsed.population.playersPerSkill = static_cast<int>(*number);
        else if (name == "--threads" && *number >= 1 && *number <= 64)
            parsed.population.threads = static_cast<int>(*number);
        else if (name == "--seed")
            parsed.population.seed = static_cast<std::uint64_t>(*number);
        else
            return engine::Error { "unknown option " + name + " (or its value out of range)" };
    }
    return parsed;
}

// Probes each file's board and lets the simulated population play it. A file that cannot be read
// or played counts as failed and the next one is still measured.
int measure(const std::vector<std::string>& arguments)
{
    auto parsed = parseMeasure(arguments);
    if (!parsed)
        return usage(parsed.error());
    if (parsed->files.empty())
        return usage("measure needs level files");
    int failed = 0;
    for (const std::string& path : parsed->files) {
        std::optional<LevelFile> read = readOrSay(path);
        if (!read) {
            ++failed;
            continue;
        }
        const ProbeResult probe = probeLayout(read->layout);
        // measureLevel works from this probe as well as the layout, so a board that is not
        // playable is reported here and not given to the population.
        if (!probe.playable()) {
            std::printf("%s: board cannot be played as it stands\n", path.c_str());
            ++failed;
            continue;
        }
        const LevelMeasure result = measureLevel(read->layout, probe, parsed->population);
        std::printf("level %d: %s\n", read->layout.level, result.line().c_str());
        // Flushed after each level so that a finished line appears at once when the output goes to
        // a pipe or a file, instead of waiting for the buffer to fill.
        std::fflush(stdout);
        // A level counts once however many of its attempts broke: broken = 3 adds 1.
        failed += result.broken > 0 ? 1 : 0;
    }
    return failed == 0 ? 0 : 1;
}

// curve DIR --out curve.png [--csv FILE] [--levels LIST] and the population's options.
int curve(const std::vector<std::string>& arguments)
{
    std::vector<std::string> rest;
    std::filesystem::path png, csv;
    std::vector<int> only;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Takes out curve's own options and leaves the others for parseMeasure. When one of these
        // three is the last argument it has no value, so it falls through to rest, where
        // parseMeasure answers "--out needs a value".
        if ((name == "--out" || name == "--csv" || name == "--levels") && i + 1 < arguments.size()) {
            const std::string& value = arguments[++i];
            if (name == "--out")
                png = value;
            else if (name == "--csv")
                csv = value;
            else if (auto list = parseLevelList(value))
                only = std::move(*list);
            else
                return usage(list.error());
            continue;
        }
        rest.push_back(name);
    }
    auto parsed = parseMeasure(rest);
    if (!parsed)
        return usage(parsed.error());
    if (parsed->files.empty() || png.empty())
        return usage("curve needs a directory (or files) and --out FILE.png");
    // The table lands beside the picture by default: out/curve.png gives out/curve.csv.
    // replace_extension changes the path it is called on, so it works on a copy and png stays as
    // given.
    if (csv.empty())
        csv = std::filesystem::path(png).replace_extension(".csv");
    std::vector<std::string> missing;
    std::vector<std::filesystem::path> files = collectLevelFiles(parsed->files, missing);
    for (const auto& name : missing)
        std::printf("%s: no such file or directory\n", name.c_str());
    // An empty list means no --levels was given and keeps every file. Otherwise a file stays only
    // if the number in its name is listed: with "1-3", the file of level 4 is dropped.
    if (!only.empty())
        std::erase_if(files, [&](const auto& file) { return std::find(only.begin(), only.end(), levelNumberFromName(file)) == only.end(); });
    if (files.empty())
        return usage("no level files to measure");
    const auto started = std::chrono::steady_clock::now();
    const Curve measured = measureCurve(files, parsed->population, stdout);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The run succeeds only if every row was measured and every path existed. The two writers
    // below can turn the status to 1 but not back to 0.
    int status = measured.measured() == static_cast<int>(measured.rows.size()) && missing.empty() ? 0 : 1;
    if (auto written = writeCurveTable(measured, csv); !written) {
        std::printf("%s\n", written.error().c_str());
        status = 1;
    }
    // The picture is tried even when the table could not be written, so one bad output path does
    // not cost the other result of a long measurement.
    if (auto drawn = writeCurvePicture(measured, png); !drawn) {
        std::printf("%s\n", drawn.error().c_str());
        status = 1;
    }
    std::printf("%s; measured in %.0f s; the table is %s, the picture %s\n", bandSummary(measured).c_str(), seconds, csv.string().c_str(), png.string().c_str());
    return status;
}


// Reads its own options because --paces takes a list and the ranges differ from parseMeasure's,
// then leaves the playing and the report to paceLevels.
int pace(const std::vector<std::string>& arguments)
{
    PaceRunOptions options;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name.rfind("--", 0) != 0) {
            paths.push_back(name);
            continue;
        }
        if (i + 1 >= arguments.size())
            return usage(name + " needs a value");
        const std::string& value = arguments[++i];
        // Must come before the whole-number check, which would refuse a list such as "0.15,0.8,2".
        if (name == "--paces") {
            auto paces = parsePaces(value);
            if (!paces)
                return usage(paces.error());
            options.paces = std::move(*paces);
            continue;
        }
        const auto number = wholeNumber(value);
        if (!number || *number < 0)
            return usage(name + ": expected a whole number, got \"" + value + "\"");
        // 0 is allowed for --plays and leaves just the certificate plays, whereas --jobs starts at
        // 1. A value out of range reaches the last branch, which tells it from an unknown option
        // by the name.
        if (name == "--plays" && *number <= 100000)
            options.plays = static_cast<int>(*number);
        else if (name == "--jobs" && *number >= 1 && *number <= 256)
            options.jobs = static_cast<int>(*number);
        else if (name == "--seed")
            options.seed = static_cast<std::uint64_t>(*number);
        else
            return usage(name == "--plays" || name == "--jobs" ? name + ": out of range (plays 0 to 100000, jobs 1 to 256)" : "unknown option " + name);
    }
    if (paths.empty())
        return usage("pace needs a directory or files");
    std::vector<std::string> missing;
    const auto files = collectLevelFiles(paths, missing);
    for (const auto& problem : missing)
        std::printf("%s\n", problem.c_str());
    // The game logs ordinary moments of play; only errors matter here.
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const int status = paceLevels(files, options, stdout);
    // The levels that were found are paced either way, but a path that could not be collected
    // makes the exit code 1 even if all of them passed.
    return missing.empty() ? status : 1;
}

// Makes every level of the range from the same seed and writes one file for each success. A level
// that fails is counted and the loop goes on, so the other files are still written.
int generate(const std::vector<std::string>& arguments)
{
    const auto options = parseGenerate(arguments);
    if (!options)
        return usage(options.error());
    std::error_code error;
    // The error code overload keeps this from throwing when the folder cannot be made. The code is
    // not looked at, because the writes below then fail and name the path.
    std::filesystem::create_directories(options->out, error);
    int failed = 0;
    for (int level = options->from; level <= options->to; ++level) {
        engine::Result<GeneratedLevel> result = generateLevel(level, options->seed);
        if (!result) {
            std::printf("level %d: not generated: %s\n", level, result.error().c_str());
            ++failed;
            continue;
        }
        // The number is padded to three digits, so level 7 becomes 007.json and the files sort by
        // name in level order.
        const std::filesystem::path path = std::filesystem::path(options->out) / fmt::format("{:03}.json", level);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << writeLevelFile(result->file);
        out.close();
        if (!out) {
            std::printf("level %d: cannot write %s\n", level, path.string().c_str());
            ++failed;
            continue;
        }
        // Puts the first-try win rate the plan aims at next to the one estimated for the generated
        // level, so a level far off the curve stands out in the list.
        std::printf("%s target=%.2f model=%.2f -> %s\n", result->report.line().c_str(), planFor(level).targetFirstTry,
            result->estimate.firstTryWinRate, path.string().c_str());
    }
    return failed == 0 ? 0 : 1;
}

}

int runLevelsCommand(const std::vector<std::string>& arguments)
{
    // The empty case has to return here, since front() and begin() + 1 below need at least one
    // argument.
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
    if (command == "probe")
        return probe(rest);
    if (command == "certify")
        return certify(rest);
    if (command == "measure")
        return measure(rest);
    if (command == "curve")
        return curve(rest);
    if (command == "generate")
        return generate(rest);
    if (command == "play")
        return play(rest);
    if (command == "pace")
        return pace(rest);
    return usage("unknown command \"" + command + "\"");
}

}
