/*
 * Builds the set of local analytics SDKs for one World, gives each its own call log, and drives
 * those logs from the main loop. All logs share one writer, so a single drain waits for all of
 * them. They are flushed every frame and synced on pause and at destruction.
 */
#include "sdk/analytics/AnalyticsSdks.h"

#include "rx/MainLoop.h"

#include "engine/World.h"

namespace sdk {

AnalyticsSdks::AnalyticsSdks(engine::World& world, AnalyticsSdkOptions options)
    : m_world(world)
    , m_directory(std::move(options.logDirectory))
    , m_writer(options.writer ? std::move(options.writer) : makePlatformCallLogWriter())
{
    rx::MainLoop& loop = rx::MainLoop::of(world);
    // From the World's seed without drawing from its numbers, so the game's own draws stay as they were.
    options.appsFlyer.seed ^= world.random().seed() * 0x9E3779B97F4A7C15ull;
    facebook = std::make_shared<LocalFacebookSdk>(makeLog("facebook"), loop, options.facebook);
    appsFlyer = std::make_shared<LocalAppsFlyerSdk>(makeLog("appsflyer"), loop, world.store(), std::move(options.appsFlyer));
    inhouse = std::make_shared<LocalInhouseAnalyticsSdk>(makeLog("inhouse"));
    byteBrew = std::make_shared<LocalByteBrewSdk>(makeLog("bytebrew"));
    firebase = std::make_shared<LocalFirebaseAnalyticsSdk>(makeLog("firebase"));
    if (options.collector) {
        // An aliasing pointer with an empty owner: it refers to the World's clock without owning
        // it, so the World must outlive the client.
        std::shared_ptr<const engine::Clock> clock(std::shared_ptr<const engine::Clock>(), &world.clock());
        collector = std::make_shared<CollectorClient>(loop, std::move(clock), std::move(*options.collector));
        // Wraps the local SDK rather than replacing it; inhouseSdk() hands out this wrapper
        // whenever a collector is set.
        inhouseCollector = std::make_shared<CollectorInhouseSdk>(inhouse, collector);
    }
    m_flushEveryFrame = loop.everyFrame([this](const std::uint64_t&) { flush(); });
    m_flushOnPause = loop.applicationPause([this](const bool& paused) {
        // A paused application may be ended without another word: what it logged goes to disk now.
        if (paused)
            sync();
    });
}

AnalyticsSdks::~AnalyticsSdks()
{
    sync();
}

std::shared_ptr<AnalyticsCallLog> AnalyticsSdks::makeLog(const char* backend)
{
    std::optional<std::filesystem::path> file;
    if (m_directory)
        file = *m_directory / (std::string(backend) + ".jsonl");
    std::shared_ptr<const engine::Clock> clock(std::shared_ptr<const engine::Clock>(), &m_world.clock());
    auto log = std::make_shared<AnalyticsCallLog>(backend, std::move(clock), std::move(file), m_writer);
    // flush() and sync() reach only the logs in this list, so a log made elsewhere would not be
    // written each frame.
    m_logs.push_back(log);
    return log;
}

std::shared_ptr<framework::IInhouseAnalyticsSdk> AnalyticsSdks::inhouseSdk() const
{
    if (inhouseCollector)
        return inhouseCollector;
    return inhouse;
}

void AnalyticsSdks::flush()
{
    for (auto& log : m_logs)
        log->flush();
}

// All logs hand over first, so one drain covers them together. The sync of each log then finds
// nothing new to write, but still reports a write that failed.
void AnalyticsSdks::sync()
{
    flush();
    m_writer->drain();
    for (auto& log : m_logs)
        log->sync();
}

}
