// AnalyticsSdks: the analytics SDK stand-ins of one World, each writing its own log in one directory:
// facebook.jsonl, appsflyer.jsonl, inhouse.jsonl, bytebrew.jsonl and firebase.jsonl.
//
// The game gives the directory ($XDG_STATE_HOME/coilix/analytics); without one the calls are kept in
// memory only. The five logs share one CallLogWriter (the platform's own unless the options give one): at
// the end of every frame each hands its frame's calls over, and the writer builds the lines and writes them,
// off the main thread where there is one. When the application pauses and at the end the logs wait until
// everything is written. The stand-ins use the World's clock, store and main loop.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"
#include "sdk/analytics/LocalAppsFlyerSdk.h"
#include "sdk/analytics/LocalByteBrewSdk.h"
#include "sdk/analytics/LocalFacebookSdk.h"
#include "sdk/analytics/LocalFirebaseAnalyticsSdk.h"
#include "sdk/analytics/LocalInhouseAnalyticsSdk.h"
#include "sdk/collector/CollectorClient.h"
#include "sdk/collector/CollectorInhouseSdk.h"

#include "rx/Subscription.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace sdk {

struct AnalyticsSdkOptions {
    std::optional<std::filesystem::path> logDirectory;
    LocalFacebookSdk::Options facebook;
    LocalAppsFlyerSdk::Options appsFlyer;
    // When set, in-house events also go to the collector through a CollectorClient (its queue file in the
    // data directory; address and key from the SDK's init()).
    std::optional<CollectorSettings> collector;
    // Where the logs' lines are made and written; the platform's own (makePlatformCallLogWriter) when null.
    std::shared_ptr<CallLogWriter> writer {};
};

class AnalyticsSdks {
public:
    AnalyticsSdks(engine::World& world, AnalyticsSdkOptions options);
    ~AnalyticsSdks();
    AnalyticsSdks(const AnalyticsSdks&) = delete;
    AnalyticsSdks& operator=(const AnalyticsSdks&) = delete;

    // Hands every log's calls to the writer; sync() also waits until they are written.
    void flush();
    void sync();
    const std::vector<std::shared_ptr<AnalyticsCallLog>>& logs() const { return m_logs; }
    // The in-house SDK to bind: the collector-backed one when a collector is configured, else the log only.
    std::shared_ptr<framework::IInhouseAnalyticsSdk> inhouseSdk() const;

    std::shared_ptr<LocalFacebookSdk> facebook;
    std::shared_ptr<LocalAppsFlyerSdk> appsFlyer;
    std::shared_ptr<LocalInhouseAnalyticsSdk> inhouse;
    std::shared_ptr<LocalByteBrewSdk> byteBrew;
    std::shared_ptr<LocalFirebaseAnalyticsSdk> firebase;
    std::shared_ptr<CollectorClient> collector; // null without options.collector
    std::shared_ptr<CollectorInhouseSdk> inhouseCollector;

private:
    std::shared_ptr<AnalyticsCallLog> makeLog(const char* backend);

    engine::World& m_world;
    std::optional<std::filesystem::path> m_directory;
    std::shared_ptr<CallLogWriter> m_writer;
    std::vector<std::shared_ptr<AnalyticsCallLog>> m_logs;
    rx::Subscription m_flushEveryFrame;
    rx::Subscription m_flushOnPause;
};

}
