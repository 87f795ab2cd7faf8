// Cold start: from spawning the real coilix binary to its first frame that takes a tap. Each run spawns
// `coilix --first-frame` on a fresh saves directory, offscreen (Mesa's llvmpipe through EGL, no display),
// and stops the clock when the program reports that frame on its standard output. The goal is 400 ms.
//
//   FirstStart    a new player: loading scene, then straight into level 1
//   ReturningPlayer  saves from an earlier run: loading scene, then the main menu
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double toFirstFrameMs { -1 };
    double reportedMs { -1 };
};

// Spawns the program and reads its report line; the time is the parent's, from just before the spawn.
Run spawnOnce(const std::string& dataDir)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    std::vector<std::string> args { COILIX_BINARY, "--first-frame", "--data-dir", dataDir };
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, COILIX_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    auto reported = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (line.rfind("first interactive frame", 0) != 0)
        return run;
    run.toFirstFrameMs = std::chrono::duration<double, std::milli>(reported - started).count();
    if (auto at = line.find("after "); at != std::string::npos)
        run.reportedMs = std::atof(line.c_str() + at + 6);
    return run;
}

void startUp(benchmark::State& state, bool returning)
{
    auto root = std::filesystem::temp_directory_path() / ("coilix-startup-" + std::to_string(getpid()));
    double worst = 0;
    double inProcess = 0;
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        if (returning)
            spawnOnce(root.string()); // the first start writes the saves the measured one finds
        Run run = spawnOnce(root.string());
        if (run.toFirstFrameMs < 0) {
            state.SkipWithError("coilix --first-frame did not report its first interactive frame");
            break;
        }
        state.SetIterationTime(run.toFirstFrameMs / 1000.0);
        worst = std::max(worst, run.toFirstFrameMs);
        inProcess += run.reportedMs;
        ++runs;
    }
    std::filesystem::remove_all(root);
    state.counters["worst_ms"] = worst;
    state.counters["in_process_ms"] = runs ? inProcess / runs : 0;
}

void FirstStart(benchmark::State& state)
{
    startUp(state, false);
}

void ReturningPlayer(benchmark::State& state)
{
    startUp(state, true);
}

}

BENCHMARK(FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReturningPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
