// FirebaseStandIn: the desktop stand-in for the Firebase SDKs the start-up uses: dependency check, default
// app, installation, messaging and analytics ids, and Remote Config.
//
// Every answer arrives on the main loop on a later frame (the fetch after `fetchDelaySeconds` more of game
// time, when set).
// The ids are made once per install and kept in the store ("sdk.firebase.installation_id",
// "sdk.firebase.device_token", "sdk.firebase.app_instance_id"), as the phone's SDK keeps them on the device.
//
// Remote Config reads its template (RemoteTemplate.h) from `remoteTemplate`: a file, or an https address (http
// for the loopback host only), within `fetchTimeoutSeconds`. A fetch that cannot read or accept the template
// fails with a warning naming the source and the problem, and leaves the active values as they were.
// Activation makes the last successful fetch's values, for this install's device, the active ones, and keeps
// them in the store ("sdk.firebase.active_config", written as a template of defaults) as the phone's SDK
// keeps them: a later start whose fetch fails still has them. A stored text that does not read is set aside
// under "sdk.firebase.active_config.unreadable" with a warning, and the run starts with no active values.
// The settings script the other answers, so a test or a QA run can take every path of the start-up.
#pragma once

#include "sdk/HttpTextFetch.h"
#include "sdk/RemoteTemplate.h"

#include "framework/firebase/IFirebaseSdk.h"

#include "rx/MainLoop.h"

#include "engine/KeyValueStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class StandInAnswer { Succeed, Fail, Never };

struct FirebaseStandInSettings {
    // A file path or an address; empty: there is no template, and every fetch fails.
    std::string remoteTemplate;
    double fetchTimeoutSeconds { 5 };
    std::string platform { "android" };
    std::string appVersion;
    framework::DependencyStatus dependencies { framework::DependencyStatus::Available };
    bool defaultAppFails { false };
    StandInAnswer deviceToken { StandInAnswer::Succeed };
    StandInAnswer analyticsId { StandInAnswer::Succeed };
    // Extra game time before the fetch's answer (a slow network).
    double fetchDelaySeconds { 0 };
    // Seeds the ids made at first start; random when empty.
    std::optional<std::uint64_t> idSeed;
};

class FirebaseStandIn : public framework::IFirebaseSdk {
public:
    static constexpr const char* kInstallationIdKey = "sdk.firebase.installation_id";
    static constexpr const char* kDeviceTokenKey = "sdk.firebase.device_token";
    static constexpr const char* kAppInstanceIdKey = "sdk.firebase.app_instance_id";
    static constexpr const char* kActiveConfigKey = "sdk.firebase.active_config";

    FirebaseStandIn(rx::MainLoop& loop, engine::KeyValueStore& store, FirebaseStandInSettings settings);

    void checkAndFixDependencies(std::function<void(framework::DependencyStatus)> done) override;
    engine::Result<void> obtainDefaultApp() override;
    void setLogLevelError() override { m_logLevelError = true; }
    void setCrashlyticsCollectionEnabled(bool enabled) override { m_crashlytics = enabled; }
    bool isAndroid() const override { return m_settings.platform == "android"; }
    void requestInstallationToken(bool forceRefresh, TextCallback done) override;
    void requestDeviceToken(TextCallback done) override;
    void requestAnalyticsInstanceId(TextCallback done) override;
    void fetchRemoteConfig(double cacheExpirationSeconds, std::function<void(framework::FetchStatus)> done) override;
    void activateRemoteConfig(std::function<void(bool)> done) override;
    std::string remoteConfigValue(const std::string& key) const override;

    const FirebaseStandInSettings& settings() const { return m_settings; }
    const std::string& installationId() const { return m_installationId; }
    bool crashlyticsEnabled() const { return m_crashlytics; }
    bool logLevelError() const { return m_logLevelError; }
    std::size_t fetchCount() const { return m_fetchCount; }
    // Why the last fetch failed; empty after a successful one.
    const std::string& lastFetchError() const { return m_lastFetchError; }

private:
    void later(std::function<void()> action, double delay = 0);
    std::string storedId(const char* key, std::size_t length, std::string_view alphabet);
    void readTemplate(std::function<void(engine::Result<std::string>)> done);
    void fetched(engine::Result<std::string> text, std::function<void(framework::FetchStatus)> done);
    void loadActive();
    void storeActive();

    rx::MainLoop& m_loop;
    engine::KeyValueStore& m_store;
    FirebaseStandInSettings m_settings;
    std::uint64_t m_random;
    std::string m_installationId;
    std::optional<std::map<std::string, std::string>> m_fetched;
    std::map<std::string, std::string> m_active;
    std::unique_ptr<HttpTextFetch> m_http;
    rx::CompositeSubscription m_pending;
    std::size_t m_fetchCount { 0 };
    std::string m_lastFetchError;
    bool m_logLevelError { false };
    bool m_crashlytics { false };
};

}
