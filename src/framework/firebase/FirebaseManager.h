// FirebaseManager: brings the Firebase services up at start and holds what they gave: the readiness flags,
// the activated remote values with the last good text per key, and each bound key's source.
//
// Made from its template at container start (one per World, kept across scene loads). Before its first
// frame it asks the SDK to check its dependencies; then, on the main thread as each answer arrives:
//
//   answer                   what happens
//   dependencies available   isReady; the default app, error-only SDK logging, crash reports on; on Android
//                            the device token and the analytics instance id are asked for (each stored when
//                            it arrives), elsewhere both count as received; then the installation token
//   no default app           error "Error occured while try get FirebaseApp. See console for details";
//                            not ready, fetch tried, token and id count as received
//   other status             warning "Could not resolve all Firebase dependencies: <status>"; not ready,
//                            token and id count as received; the fetch is never tried
//   installation token       (whatever its outcome) the fetch, when remote config is enabled
//   fetch, then activation   isFetched (the fetch did not fail); a non-empty group id sends "ab_segment"
//                            {"segment_name": id} to the Default backends; isFetchTried
//
// The five flags only go from false to true, except isReady, which the no-app path turns back. It is the
// IFirebaseReadiness the Firebase analytics backend waits on. The waiter
// (FirebaseWaiter) watches them. updateConfigs() binds every loaded configuration object through the
// mapper and raises configUpdated; with remote config disabled it does nothing at all. The device token and
// the analytics id are kept in the store under "firebase_device_token" and "firebase_analytics_instance_id".
#pragma once

#include "FirebaseConfig.h"
#include "IFirebaseSdk.h"

#include "framework/analytics/IAnalytics.h"
#include "framework/analytics/sdk/IFirebaseAnalyticsSdk.h"
#include "framework/composition/Inject.h"
#include "framework/composition/RootSingletonManager.h"
#include "framework/remote/IRemoteConfigsMapper.h"

#include "rx/ReactiveProperty.h"
#include "rx/Subject.h"

#include "engine/KeyValueStore.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace framework {

// One marked field of a loaded configuration, as the overlay lists it.
struct RemoteValueLine {
    std::string config;
    std::string key;
    std::string valueJson;
    RemoteValueSource source { RemoteValueSource::Default };
};

class FirebaseManager : public RootSingletonManager<FirebaseManager>, public IRemoteConfigValues, public IFirebaseReadiness {
public:
    using Inject = framework::Inject<FirebaseConfig, IRemoteConfigsMapper, IFirebaseSdk, engine::KeyValueStore,
        Optional<IAnalytics>, All<RemoteConfig>>;
    using Interfaces = framework::Interfaces<IRemoteConfigValues, IFirebaseReadiness>;
    using ConfigIssue = std::map<std::string, std::string>;

    static constexpr const char* kDeviceTokenKey = "firebase_device_token";
    static constexpr const char* kAnalyticsIdKey = "firebase_analytics_instance_id";

    void inject(std::shared_ptr<FirebaseConfig> config, std::shared_ptr<IRemoteConfigsMapper> configsMapper,
        std::shared_ptr<IFirebaseSdk> sdk, std::shared_ptr<engine::KeyValueStore> store,
        std::shared_ptr<IAnalytics> analytics, std::vector<std::shared_ptr<RemoteConfig>> configs);

    // The five flags, to read and to subscribe to.
    rx::ReactiveProperty<bool>& ready() { return m_isReady; }
    rx::ReactiveProperty<bool>& fetched() { return m_isFetched; }
    rx::ReactiveProperty<bool>& fetchTried() { return m_isFetchTried; }
    rx::ReactiveProperty<bool>& deviceTokenReceived() { return m_isDeviceTokenReceived; }
    rx::ReactiveProperty<bool>& analyticsIdReceived() { return m_isAnalyticsIdReceived; }
    // What the Firebase analytics backend waits on.
    bool isReady() const override { return m_isReady.value(); }
    rx::Subscription subscribeReadyChanges(std::function<void(const bool&)> observer) override { return m_isReady.subscribe(std::move(observer)); }
    bool hasFirebaseApp() const { return m_hasFirebaseApp; }

    const FirebaseConfig& config() const { return *m_config; }
    bool isRemoteConfigEnable() const { return m_config->m_isRemoteConfigEnable; }
    // The remote A/B group when ready; empty otherwise.
    std::string groupId() const;

    void updateConfigs(bool isTimeOut);
    rx::Subscription subscribeConfigUpdated(std::function<void(bool isTimeOut)> handler);
    rx::Subscription subscribeConfigIssue(std::function<void(const ConfigIssue&)> handler);

    // Every marked field of every loaded configuration object, with its value now and where it came from.
    std::vector<RemoteValueLine> remoteValues();
    // The loaded configuration objects, each followed by those it holds.
    std::vector<RemoteConfig*> loadedConfigs() const;

    bool isRemoteReady() const override { return m_isReady.value(); }
    std::string getConfig(const std::string& key) const override;
    std::string getDefaultConfig(const std::string& key) const override;
    void setDefaultValue(const std::string& key, const std::string& value) override;
    void handleRemoteConfigIssue(const std::string& parameterName, const std::string& receivedValue,
        const std::string& appliedValue) override;
    void noteValueSource(const std::string& key, RemoteValueSource source) override;

    void start() override;

private:
    void onDependencies(DependencyStatus status);
    void requestInstallationToken();
    void requestDeviceToken();
    void requestAnalyticsInstanceId();
    void fetchAndActivate();
    void onActivated(FetchStatus fetched);

    std::shared_ptr<FirebaseConfig> m_config;
    std::shared_ptr<IRemoteConfigsMapper> m_configsMapper;
    std::shared_ptr<IFirebaseSdk> m_sdk;
    std::shared_ptr<engine::KeyValueStore> m_store;
    std::shared_ptr<IAnalytics> m_analytics;
    std::vector<std::shared_ptr<RemoteConfig>> m_configs;
    bool m_hasFirebaseApp { false };
    bool m_started { false };
    std::map<std::string, std::string> m_defaultConfigs;
    std::map<std::string, RemoteValueSource> m_sources;
    rx::ReactiveProperty<bool> m_isReady { false };
    rx::ReactiveProperty<bool> m_isFetched { false };
    rx::ReactiveProperty<bool> m_isFetchTried { false };
    rx::ReactiveProperty<bool> m_isDeviceTokenReceived { false };
    rx::ReactiveProperty<bool> m_isAnalyticsIdReceived { false };
    rx::Subject<bool> m_configUpdated;
    rx::Subject<ConfigIssue> m_configIssue;
    // Answers that arrive after this manager is gone must find nothing to call.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

}
