/*
 * Notes the SDK's calls in the log and plays back one attribution result. The constructor settles
 * the device id, so getAppsFlyerId() has its answer before initSdk(). initSdk() names the target,
 * startSdk() counts the launch and sets a timer, and answerAttribution() looks at the target only
 * when that timer fires. initSdk() may therefore come after startSdk(), as long as it comes before
 * the answer.
 */
#include "sdk/analytics/LocalAppsFlyerSdk.h"

#include "sdk/analytics/AnalyticsJson.h"

#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace sdk {

namespace {

bool allDigits(std::string_view text)
{
    // isdigit is undefined for a negative char, which non-ASCII text can hold, hence the cast.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string digits(engine::Random& random, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>('0' + random.range(0, 10));
    return out;
}

}

LocalAppsFlyerSdk::LocalAppsFlyerSdk(std::shared_ptr<AnalyticsCallLog> log, rx::MainLoop& loop,
    engine::KeyValueStore& store, Options options)
    : m_log(std::move(log))
    , m_loop(loop)
    , m_store(store)
    , m_options(std::move(options))
{
    m_deviceId = loadOrMakeDeviceId(m_options.seed);
}

bool LocalAppsFlyerSdk::isDeviceId(std::string_view text)
{
    const std::size_t dash = text.find('-');
    // The length is checked before the text is cut, so substr(14) cannot start past the end: 13 +
    // 1 + 19 is 33, which leaves 19 characters after the dash. A second dash fails the digit test.
    return dash == 13 && text.size() == 13 + 1 + 19 && allDigits(text.substr(0, 13)) && allDigits(text.substr(14));
}

std::string LocalAppsFlyerSdk::loadOrMakeDeviceId(std::uint64_t seed)
{
    if (m_store.hasKey(kDeviceIdKey)) {
        std::string stored = m_store.getText(kDeviceIdKey);
        if (isDeviceId(stored))
            return stored;
        engine::Log::warning("The stored AppsFlyer device id \"" + stored.substr(0, 64)
            + "\" is not an AppsFlyer id; a new one is made");
    }
    engine::Random random(seed);
    std::string id = digits(random, 13) + "-" + digits(random, 19);
    m_store.setText(kDeviceIdKey, id);
    return id;
}

void LocalAppsFlyerSdk::setIsDebug(bool debug)
{
    m_log->append("setIsDebug", { { "debug", debug } });
}

void LocalAppsFlyerSdk::initSdk(const std::string& devKey, const std::string& appId, framework::IAppsFlyerConversionData* target)
{
    m_target = target;
    // The developer key is a setting; its text is never written down.
    m_log->append("initSdk", { { "devKeySet", !devKey.empty() }, { "appId", appId } });
}

// The target is a plain pointer that answerAttribution() calls through, so it must be removed
// before it is destroyed. The comparison keeps an earlier target from detaching one that a later
// initSdk() has set.
void LocalAppsFlyerSdk::removeConversionDataTarget(const framework::IAppsFlyerConversionData* target)
{
    if (m_target == target)
        m_target = nullptr;
}

void LocalAppsFlyerSdk::startSdk()
{
    // A repeated start neither counts another launch nor asks for a second answer.
    if (m_started)
        return;
    m_started = true;
    // A negative count is taken as 0. The first start sees 0, reports a first launch and stores 1;
    // the next sees 1 and does not. At the largest value the count stays put, as adding 1 would
    // overflow.
    const std::int32_t launches = std::max(0, m_store.getInt(kLaunchesKey, 0));
    m_firstLaunch = launches == 0;
    m_store.setInt(kLaunchesKey, launches == std::numeric_limits<std::int32_t>::max() ? launches : launches + 1);
    m_log->append("startSdk", { { "deviceId", m_deviceId } });
    m_answer = m_loop.timer(0, [this] { answerAttribution(); }, rx::TimeKind::Real);
}

std::string LocalAppsFlyerSdk::organicAnswer() const
{
    CallFields answer = { { "af_status", "Organic" }, { "af_message", "organic install" },
        { "is_first_launch", m_firstLaunch } };
    return answer.dump();
}

void LocalAppsFlyerSdk::answerAttribution()
{
    // Without a target the answer is dropped, with no log line.
    if (!m_target)
        return;
    // The error wins when conversionData is set as well. In both cases the log line is made before
    // the target is told, so calls the target makes in response are logged after it.
    if (m_options.conversionError) {
        m_log->append("onConversionDataFail", { { "error", *m_options.conversionError } });
        m_target->onConversionDataFail(*m_options.conversionError);
        return;
    }
    const std::string answer = m_options.conversionData ? *m_options.conversionData : organicAnswer();
    m_log->append("onConversionDataSuccess", { { "conversionData", answer } });
    m_target->onConversionDataSuccess(answer);
}

void LocalAppsFlyerSdk::sendEvent(const std::string& eventName, const framework::TextParameters& eventValues)
{
    m_log->append("sendEvent", [&](CallFieldsWriter& fields) { fields.field("name", eventName).key("values").parameters(eventValues); });
}

void LocalAppsFlyerSdk::anonymizeUser(bool anonymize)
{
    m_log->append("anonymizeUser", { { "anonymize", anonymize } });
}

void LocalAppsFlyerSdk::logAdRevenue(const std::string& monetizationNetwork,
    framework::AppsFlyerAdRevenueMediationNetworkType mediationNetwork, double eventRevenue,
    const std::string& revenueCurrency, const framework::TextParameters& additionalParameters)
{
    (void)mediationNetwork; // one kind exists
    m_log->append("logAdRevenue", [&](CallFieldsWriter& fields) {
        fields.field("monetizationNetwork", monetizationNetwork).field("mediationNetwork", "ApplovinMax");
        fields.key("revenue").number(eventRevenue).field("currency", revenueCurrency);
        fields.key("additionalParameters").parameters(additionalParameters);
    });
}

void LocalAppsFlyerSdk::aFLog(const std::string& tag, const std::string& message)
{
    m_log->append("AFLog", { { "tag", tag }, { "message", message } });
}

engine::Result<framework::AnalyticsParameters> LocalAppsFlyerSdk::conversionDataToDictionary(const std::string& conversionData) const
{
    return readConversionData(conversionData);
}

}
