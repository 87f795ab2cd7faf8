// collector_soak: the in-house collector client under a failing collector and a writer that is killed and
// started again, on the loopback address only. Run by scripts/soak-collector.sh; see docs/reliability.md.
//
//   collector_soak [--events N] [--failure-rate R] [--kills K] [--seed S]
//
// Writers (forked processes, one after another) queue the events twenty to a frame and keep sending; all but
// the last are SIGKILLed after a random number of frames. Each writer reports on a pipe the last event of a
// frame before the frame (whose end writes the frame's events in one transaction) and again after it, so an
// event is "written" once its frame has ended; the frame a kill interrupts is either wholly kept or wholly
// lost, and the next writer starts after it. The collector fails the given share of requests with 500, half
// of those after counting the batch (the answer lost on the way back), and counts each insert id once.
//
// Prints one line of figures; exits 1 when a written event was lost or an event was counted under two insert
// ids (sent twice as different events), 2 on a bad argument.
#include "sdk/collector/CollectorClient.h"

#include "support/LoopbackCollector.h"
#include "support/ScratchDirectory.h"

#include "rx/MainLoop.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Options {
    int events { 10'000 };
    double failureRate { 0.3 };
    int kills { 6 };
    std::uint32_t seed { 1 };
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        char* end = nullptr;
        const double value = std::strtod(argv[i + 1], &end);
        if (*end != '\0')
            return false;
        if (name == "--events" && value >= 1 && value <= 1'000'000)
            options.events = static_cast<int>(value);
        else if (name == "--failure-rate" && value >= 0 && value < 1)
            options.failureRate = value;
        else if (name == "--kills" && value >= 0 && value <= 100)
            options.kills = static_cast<int>(value);
        else if (name == "--seed" && value >= 0 && value <= 4e9)
            options.seed = static_cast<std::uint32_t>(value);
        else
            return false;
    }
    return argc % 2 == 1;
}

// What a writer reports: the last event of a frame, before (attempt) and after (written) the frame.
struct Report {
    int last;
    bool written;
};

constexpr int kPerFrame = 20;

[[noreturn]] void writer(int out, const std::string& address, const std::string& key, const std::filesystem::path& queue,
    int from, int to)
{
    engine::CapturingLog quiet;
    quiet.setEcho(std::getenv("COLLECTOR_SOAK_ECHO") != nullptr);
    {
        engine::World world;
        engine::HeadlessRunner runner { world };
        sdk::CollectorSettings settings;
        settings.address = address;
        settings.apiKey = key;
        settings.queueFile = queue;
        settings.firstRetryDelay = 0.25;
        settings.maxRetryDelay = 2;
        // Smaller batches than the game's, so that the run makes many requests for the collector to fail.
        settings.maxBatchEvents = 250;
        sdk::CollectorClient client(rx::MainLoop::of(world), std::make_shared<engine::ManualClock>(), settings);
        for (int first = from; first < to; first += kPerFrame) {
            const int last = std::min(to, first + kPerFrame) - 1;
            for (int i = first; i <= last; ++i)
                client.enqueue("soak-" + std::to_string(i), nlohmann::ordered_json { { "index", i } });
            Report before { last, false };
            if (write(out, &before, sizeof before) != sizeof before)
                _exit(3);
            runner.step();
            Report after { last, true };
            if (write(out, &after, sizeof after) != sizeof after)
                _exit(3);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while ((client.queuedCount() > 0 || client.state() != sdk::CollectorClient::State::Idle)
            && std::chrono::steady_clock::now() < deadline)
            runner.step();
        if (client.queuedCount() > 0)
            _exit(4);
    }
    _exit(0);
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: collector_soak [--events N] [--failure-rate R] [--kills K] [--seed S]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    testsupport::ScratchDirectory directory;
    testsupport::LoopbackCollector collector;
    collector.setFailureRate(options.failureRate, options.seed);
    std::mt19937 random(options.seed);
    const std::filesystem::path queue = directory / "collector.sqlite";

    int next = 0; // the first event the next writer queues
    int lastWritten = -1; // the last event whose frame ended
    int killed = 0;
    std::vector<std::pair<int, int>> interrupted; // frames a kill cut short: kept or lost whole, either is right
    // The loop ends after a writer that was not killed, so the queue is drained; when the last events were
    // written by a killed writer, one more writer starts with nothing new to queue and sends what is left.
    bool drained = false;
    for (int round = 0; !drained; ++round) {
        const bool killThisOne = killed < options.kills && next < options.events;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return 3;
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            writer(pipeEnds[1], collector.address(), collector.apiKey(), queue, next, options.events);
        }
        close(pipeEnds[1]);
        // Spread the kills over the run: each writer lives a random number of frames.
        const int framesPerWriter = options.events / kPerFrame / (options.kills + 1);
        const int killAfter = std::uniform_int_distribution<int>(1, std::max(2, 2 * framesPerWriter))(random);
        int frames = 0;
        int lastAttempt = next - 1;
        Report report {};
        while (read(pipeEnds[0], &report, sizeof report) == sizeof report) {
            if (report.written) {
                lastWritten = report.last;
                if (killThisOne && ++frames >= killAfter) {
                    kill(child, SIGKILL);
                    break;
                }
            } else {
                lastAttempt = report.last;
            }
        }
        int status = 0;
        waitpid(child, &status, 0);
        while (read(pipeEnds[0], &report, sizeof report) == sizeof report) {
            if (report.written)
                lastWritten = report.last;
            else
                lastAttempt = report.last;
        }
        close(pipeEnds[0]);
        if (WIFSIGNALED(status))
            ++killed;
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            drained = true;
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "collector_soak: writer %d ended with status %d\n", round, status);
            return 1;
        }
        // The frame the kill interrupted is wholly kept or wholly lost; the next writer starts after it.
        if (lastAttempt > lastWritten)
            interrupted.emplace_back(lastWritten + 1, lastAttempt);
        next = lastAttempt + 1;
    }

    std::map<std::string, int> idsPerEvent;
    for (const auto& [id, type] : collector.counted())
        ++idsPerEvent[type];
    int lost = 0;
    int countedTwice = 0;
    for (int i = 0; i <= lastWritten; ++i) {
        const bool cutShort = std::any_of(interrupted.begin(), interrupted.end(), [i](const auto& r) { return i >= r.first && i <= r.second; });
        auto found = idsPerEvent.find("soak-" + std::to_string(i));
        if (found == idsPerEvent.end()) {
            if (cutShort)
                continue;
            if (lost < 5)
                std::fprintf(stderr, "collector_soak: soak-%d was written and is lost\n", i);
            ++lost;
        }
        else if (found->second > 1)
            ++countedTwice;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("events %d, written %d, writers killed %d, requests %zu, counted %zu, lost %d, counted twice %d, "
                "repeated arrivals dropped by insert id %zu, batch problems %zu, %.1f s\n",
        options.events, lastWritten + 1, killed, collector.requests(), collector.countedCount(), lost, countedTwice,
        collector.duplicates(), collector.problems().size(), seconds);
    return lost == 0 && countedTwice == 0 && collector.problems().empty() ? 0 : 1;
}
