/*
 * Runs the Firebase start-up as a chain of SDK callbacks: dependency check, default app,
 * installation token, remote fetch, activation. Progress is published through flags rather than
 * return values, because each step ends in a later callback. Writing the fetched values onto the
 * configuration objects is a separate step, updateConfigs(), which the chain itself does not call.
 * inject() has to come before start().
 */
#include "FirebaseManager.h"

#include "framework/analytics/AnalyticsParameters.h"
#include "framework/analytics/AnalyticsType.h"

#include "engine/Log.h"

namespace framework {

namespace {

// Wraps an SDK callback so that an answer arriving after the manager is gone does nothing.
template<class F>
auto whileAlive(const std::shared_ptr<bool>& alive, F body)
{
    // The bodies capture a raw this, so the check must come before the call. Only the flag's
    // lifetime matters, not its value; holding it weakly keeps a pending SDK callback from
    // prolonging it.
    return [weak = std::weak_ptr<bool>(alive), body = std::move(body)](auto&&... args) {
        if (!weak.expired())
            body(std::forward<decltype(args)>(args)...);
    };
}

// Walks depth first, a holder before what it holds: A holding B and C, with B holding D, gives A,
// B, D, C. Null entries are skipped, and a config reached twice is listed twice.
void collect(RemoteConfig* config, std::vector<RemoteConfig*>& out)
{
    if (!config)
        return;
    out.push_back(config);
    for (RemoteConfig* held : config->heldRemoteConfigs())
        collect(held, out);
}

}

// The SDK and analytics may be null and are tested before use; the config, mapper and store are
// used without a test, so they must be bound.
void FirebaseManager::inject(std::shared_ptr<FirebaseConfig> config, std::shared_ptr<IRemoteConfigsMapper> configsMapper,
    std::shared_ptr<IFirebaseSdk> sdk, std::shared_ptr<engine::KeyValueStore> store, std::shared_ptr<IAnalytics> analytics,
    std::vector<std::shared_ptr<RemoteConfig>> configs)
{
    m_config = std::move(config);
    m_configsMapper = std::move(configsMapper);
    m_sdk = std::move(sdk);
    m_store = std::move(store);
    m_analytics = std::move(analytics);
    m_configs = std::move(configs);
}

void FirebaseManager::start()
{
    if (isDuplicate() || m_started || !m_sdk)
        return;
    // Set before the SDK is called, so a repeated start() cannot launch a second chain.
    m_started = true;
    m_sdk->checkAndFixDependencies(whileAlive(m_alive, [this](DependencyStatus status) { onDependencies(status); }));
}

void FirebaseManager::onDependencies(DependencyStatus status)
{
    if (status != DependencyStatus::Available) {
        engine::Log::warning("Could not resolve all Firebase dependencies: {0}", std::string(dependencyStatusName(status)));
        m_isReady = false;
        // No token or id will be requested on this path, so both flags are raised to keep code
        // that waits on them from waiting for answers that cannot come.
        m_isDeviceTokenReceived = true;
        m_isAnalyticsIdReceived = true;
        return;
    }
    m_isReady = true;
    if (auto app = m_sdk->obtainDefaultApp(); !app) {
        engine::Log::error("Error occured while try get FirebaseApp. See console for details");
        engine::Log::info("Firebase: {0}", app.error());
        m_isReady = false;
        // Without an app the chain stops here, so the fetch also counts as tried, though none was
        // made.
        m_isFetchTried = true;
        m_isDeviceTokenReceived = true;
        m_isAnalyticsIdReceived = true;
        return;
    }
    m_hasFirebaseApp = true;
    m_sdk->setLogLevelError();
    m_sdk->setCrashlyticsCollectionEnabled(true);
    // The device token and analytics id are requested on Android only; elsewhere their flags are
    // raised at once.
    if (m_sdk->isAndroid()) {
        requestDeviceToken();
        requestAnalyticsInstanceId();
    } else {
        m_isDeviceTokenReceived = true;
        m_isAnalyticsIdReceived = true;
    }
    if (m_isReady.value())
        requestInstallationToken();
}

void FirebaseManager::requestInstallationToken()
{
    // The token itself is not used: asking for it is what registers the installation before the fetch.
    m_sdk->requestInstallationToken(true, whileAlive(m_alive, [this](const engine::Result<std::string>&) {
        // The fetch goes ahead even if the token request failed. With remote config disabled, the
        // chain ends here.
        if (m_config->m_isRemoteConfigEnable)
            fetchAndActivate();
    }));
}

void FirebaseManager::requestDeviceToken()
{
    m_sdk->requestDeviceToken(whileAlive(m_alive, [this](const engine::Result<std::string>& token) {
        if (!token)
            return;
        // Stored before the flag is raised, so code reacting to the flag finds the token in the
        // store.
        m_store->setText(kDeviceTokenKey, *token);
        m_isDeviceTokenReceived = true;
    }));
}

void FirebaseManager::requestAnalyticsInstanceId()
{
    m_sdk->requestAnalyticsInstanceId(whileAlive(m_alive, [this](const engine::Result<std::string>& id) {
        if (!id)
            return;
        m_store->setText(kAnalyticsIdKey, *id);
        m_isAnalyticsIdReceived = true;
    }));
}

void FirebaseManager::fetchAndActivate()
{
    m_sdk->fetchRemoteConfig(0, whileAlive(m_alive, [this](FetchStatus fetched) {
        // Activation follows whatever the fetch returned, and its own result is ignored; only the
        // fetch status is passed on. The inner callback needs its own guard because the manager
        // can go away between the two answers.
        m_sdk->activateRemoteConfig(whileAlive(m_alive, [this, fetched](bool) { onActivated(fetched); }));
    }));
}

void FirebaseManager::onActivated(FetchStatus fetched)
{
    // Any status other than Failure counts as fetched.
    m_isFetched = fetched != FetchStatus::Failure;
    if (m_isFetched.value()) {
        std::string group = getConfig("group_id");
        if (!group.empty() && m_analytics)
            m_analytics->customEvent("ab_segment", AnalyticsParameters { { "segment_name", group } }, AnalyticsType::Default, false);
    }
    // Raised last, on success and failure alike, so whoever waits for it can then rely on
    // m_isFetched.
    m_isFetchTried = true;
}

std::string FirebaseManager::groupId() const
{
    return m_isReady.value() ? getConfig(m_config->GroupIdKey) : std::string {};
}

std::string FirebaseManager::getConfig(const std::string& key) const
{
    // Defaults set through setDefaultValue() are not consulted here; getDefaultConfig() reads
    // those.
    return m_sdk ? m_sdk->remoteConfigValue(key) : std::string {};
}

std::string FirebaseManager::getDefaultConfig(const std::string& key) const
{
    auto it = m_defaultConfigs.find(key);
    return it == m_defaultConfigs.end() ? std::string {} : it->second;
}

void FirebaseManager::setDefaultValue(const std::string& key, const std::string& value)
{
    m_defaultConfigs[key] = value;
}

void FirebaseManager::handleRemoteConfigIssue(const std::string& parameterName, const std::string& receivedValue,
    const std::string& appliedValue)
{
    // With nobody subscribed the issue is dropped, not kept for later subscribers.
    if (m_configIssue.observerCount() == 0)
        return;
    m_configIssue.onNext({ { "parameter_name", parameterName }, { "received_value", receivedValue }, { "applied_value", appliedValue } });
}

void FirebaseManager::noteValueSource(const std::string& key, RemoteValueSource source)
{
    // A later note for the same key replaces the earlier one; remoteValues() reads the result.
    m_sources[key] = source;
}

void FirebaseManager::updateConfigs(bool isTimeOut)
{
    if (!m_config->m_isRemoteConfigEnable)
        return;
    for (RemoteConfig* config : loadedConfigs()) {
        // The manager passes itself as the source of values. Each config is marked bound only
        // after its values are set, and subscribers are told once all configs are done.
        m_configsMapper->setRemoteConfigsValue(*config, *this);
        config->noteBound();
    }
    if (m_configUpdated.observerCount() > 0)
        m_configUpdated.onNext(isTimeOut);
}

rx::Subscription FirebaseManager::subscribeConfigUpdated(std::function<void(bool)> handler)
{
    return m_configUpdated.subscribe([handler = std::move(handler)](const bool& isTimeOut) { handler(isTimeOut); });
}

rx::Subscription FirebaseManager::subscribeConfigIssue(std::function<void(const ConfigIssue&)> handler)
{
    return m_configIssue.subscribe(std::move(handler));
}

std::vector<RemoteConfig*> FirebaseManager::loadedConfigs() const
{
    // Rebuilt on each call, so configs that have since come to be held are included. The pointers
    // are borrowed, not owned.
    std::vector<RemoteConfig*> out;
    for (const auto& config : m_configs)
        collect(config.get(), out);
    return out;
}

std::vector<RemoteValueLine> FirebaseManager::remoteValues()
{
    std::vector<RemoteValueLine> lines;
    for (RemoteConfig* config : loadedConfigs()) {
        auto* suffix = dynamic_cast<IAttributeSuffix*>(config);
        for (RemoteFieldBinding& field : config->remoteFields()) {
            // The suffix has to be set before name() is read, as that name is both the reported
            // key and the lookup key in m_sources.
            if (suffix)
                field.descriptor().setNameSuffix(suffix);
            std::string key = field.descriptor().name();
            auto source = m_sources.find(key);
            // A key with no noted source is reported as Default.
            lines.push_back({ config->remoteConfigName(), key, field.valueJson(),
                source == m_sources.end() ? RemoteValueSource::Default : source->second });
        }
    }
    return lines;
}

}
