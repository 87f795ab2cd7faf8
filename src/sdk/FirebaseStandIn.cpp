#include "sdk/FirebaseStandIn.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <random>
#include <sstream>

namespace sdk {

namespace {

constexpr std::string_view kIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view kHexAlphabet = "0123456789abcdef";

// A template's own texts (its keys) reach the log through the errors; none may start a line of its own.
std::string printable(std::string text)
{
    // The cast keeps UTF-8 text whole: where char is signed, a byte such as 0xC3 would be negative
    // and count as a control character. A newline (0x0A) becomes '?'.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    return text;
}

bool isAddress(const std::string& source)
{
    return source.find("://") != std::string::npos;
}

}

FirebaseStandIn::FirebaseStandIn(rx::MainLoop& loop, engine::KeyValueStore& store, FirebaseStandInSettings settings)
    : m_loop(loop)
    , m_store(store)
    , m_settings(std::move(settings))
    , m_random(m_settings.idSeed ? *m_settings.idSeed : (static_cast<std::uint64_t>(std::random_device {}()) << 32) ^ std::random_device {}())
{
    // Needed before loadActive, which passes the installation id to valuesFor.
    m_installationId = storedId(kInstallationIdKey, 22, kIdAlphabet);
    loadActive();
}

void FirebaseStandIn::loadActive()
{
    if (!m_store.hasKey(kActiveConfigKey))
        return;
    std::string text = m_store.getText(kActiveConfigKey);
    auto read = RemoteTemplate::read(text, kActiveConfigKey);
    if (!read) {
        engine::Log::warning("Stored remote config refused ({0}); kept under {1}.unreadable, and this run starts without it",
            printable(read.error()), kActiveConfigKey);
        // The refused text moves to another key, so the next start finds no active config and does
        // not refuse the same text again.
        m_store.setText(std::string(kActiveConfigKey) + ".unreadable", text);
        m_store.deleteKey(kActiveConfigKey);
        return;
    }
    m_active = read->valuesFor({ m_installationId, m_settings.appVersion, m_settings.platform });
}

// Writes the values in the template's own form, so loadActive can use the same reader as a fetch.
// A value "on" under key "k" becomes {"parameters":{"k":{"defaultValue":{"value":"on"}}}}.
void FirebaseStandIn::storeActive()
{
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [key, value] : m_active)
        parameters[key] = { { "defaultValue", { { "value", value } } } };
    // With the replace handler, invalid UTF-8 in a value is substituted; the default handler would
    // throw from dump.
    m_store.setText(kActiveConfigKey, nlohmann::json { { "parameters", parameters } }.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Only the length is checked: a stored text of any other length is replaced by a new id and
// overwritten.
std::string FirebaseStandIn::storedId(const char* key, std::size_t length, std::string_view alphabet)
{
    std::string id = m_store.getText(key);
    if (id.size() == length)
        return id;
    // Each new id takes the next seed, so ids made in one run come from different generators. With
    // a fixed idSeed the results depend on the order in which ids are first made.
    std::mt19937_64 random(m_random++);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    id.clear();
    for (std::size_t i = 0; i < length; ++i)
        id += alphabet[pick(random)];
    m_store.setText(key, id);
    return id;
}

// The timer's Subscription cancels it when destroyed, so it is handed to m_pending instead of
// being dropped. The timer uses game time: a positive delay stands still while that clock is
// stopped, but a zero delay still fires in the next frame.
void FirebaseStandIn::later(std::function<void()> action, double delay)
{
    m_pending.add(m_loop.timer(delay, std::move(action)));
}

void FirebaseStandIn::checkAndFixDependencies(std::function<void(framework::DependencyStatus)> done)
{
    later([done = std::move(done), status = m_settings.dependencies] { done(status); });
}

engine::Result<void> FirebaseStandIn::obtainDefaultApp()
{
    if (m_settings.defaultAppFails)
        return engine::Error { "the default app could not be made (the stand-in was told to fail)" };
    return {};
}

// The flag is ignored, so asking again returns the same stored token.
void FirebaseStandIn::requestInstallationToken(bool, TextCallback done)
{
    std::string token = m_installationId + "." + storedId("sdk.firebase.installation_auth", 32, kHexAlphabet);
    later([done = std::move(done), token] { done(token); });
}

void FirebaseStandIn::requestDeviceToken(TextCallback done)
{
    // Never drops the callback without calling it, so a caller sees neither a token nor an error.
    if (m_settings.deviceToken == StandInAnswer::Never)
        return;
    if (m_settings.deviceToken == StandInAnswer::Fail) {
        later([done = std::move(done)] { done(engine::Error { "messaging is not available" }); });
        return;
    }
    std::string token = m_installationId + ":APA91b" + storedId(kDeviceTokenKey, 134, kIdAlphabet);
    later([done = std::move(done), token] { done(token); });
}

void FirebaseStandIn::requestAnalyticsInstanceId(TextCallback done)
{
    if (m_settings.analyticsId == StandInAnswer::Never)
        return;
    if (m_settings.analyticsId == StandInAnswer::Fail) {
        later([done = std::move(done)] { done(engine::Error { "analytics is not available" }); });
        return;
    }
    std::string id = storedId(kAppInstanceIdKey, 32, kHexAlphabet);
    later([done = std::move(done), id] { done(id); });
}

void FirebaseStandIn::readTemplate(std::function<void(engine::Result<std::string>)> done)
{
    const std::string& source = m_settings.remoteTemplate;
    if (source.empty()) {
        later([done = std::move(done)] { done(engine::Error { "no remote template is set" }); });
        return;
    }
    if (!isAddress(source)) {
        later([done = std::move(done), text = RemoteTemplate::readFile(source)]() mutable { done(std::move(text)); });
        return;
    }
    if (!m_http)
        m_http = std::make_unique<HttpTextFetch>(m_loop);
    m_http->get(source, m_settings.fetchTimeoutSeconds, RemoteTemplate::kMaxTextBytes, std::move(done));
}

// The first argument is ignored: each call counts and reads the template again.
void FirebaseStandIn::fetchRemoteConfig(double, std::function<void(framework::FetchStatus)> done)
{
    ++m_fetchCount;
    auto deliver = [this, done = std::move(done)](engine::Result<std::string> text) mutable {
        // With no extra delay the text is handled right in the reader's callback. Otherwise the
        // delay starts once the text has arrived, on top of the time the reading took.
        if (m_settings.fetchDelaySeconds <= 0) {
            fetched(std::move(text), std::move(done));
            return;
        }
        // Shared so that copying the timer's callback copies a pointer and not the whole text.
        auto shared = std::make_shared<engine::Result<std::string>>(std::move(text));
        later([this, shared, done = std::move(done)]() mutable { fetched(std::move(*shared), std::move(done)); }, m_settings.fetchDelaySeconds);
    };
    readTemplate(std::move(deliver));
}

void FirebaseStandIn::fetched(engine::Result<std::string> text, std::function<void(framework::FetchStatus)> done)
{
    // A failed read becomes a failed template, so one branch below handles both. Failure leaves
    // m_active and any values still awaiting activation as they were.
    engine::Result<RemoteTemplate> read = text ? RemoteTemplate::read(*text, m_settings.remoteTemplate) : engine::Result<RemoteTemplate>(engine::Error { text.error() });
    if (!read) {
        m_lastFetchError = printable(read.error());
        engine::Log::warning("Remote config fetch failed: {0}", m_lastFetchError);
        done(framework::FetchStatus::Failure);
        return;
    }
    m_lastFetchError.clear();
    m_fetched = read->valuesFor({ m_installationId, m_settings.appVersion, m_settings.platform });
    engine::Log::info("Remote config fetched from {0}: {1} values", m_settings.remoteTemplate, static_cast<std::int64_t>(m_fetched->size()));
    done(framework::FetchStatus::Success);
}

void FirebaseStandIn::activateRemoteConfig(std::function<void(bool)> done)
{
    bool changed = false;
    if (m_fetched) {
        // Compared before the move below empties m_fetched. With nothing fetched, or the same
        // values fetched again, done hears false.
        changed = *m_fetched != m_active;
        m_active = std::move(*m_fetched);
        // A moved-from optional still holds an object, so without the reset a second activation
        // would replace the active values with what the move left behind.
        m_fetched.reset();
        storeActive();
    }
    later([done = std::move(done), changed] { done(changed); });
}

// An unknown key gives an empty string, the same as a key whose value is empty.
std::string FirebaseStandIn::remoteConfigValue(const std::string& key) const
{
    auto it = m_active.find(key);
    return it == m_active.end() ? std::string {} : it->second;
}

}
