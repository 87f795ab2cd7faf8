// FakeAnalyticsSdks: the analytics SDK interfaces answered in memory, each call written to one shared journal
// as "<sdk>.<call> <arguments>", so a test reads what every backend handed its SDK and in which order.
#pragma once

#include "framework/analytics/backends/BackendValues.h"
#include "framework/analytics/sdk/IAppsFlyerSdk.h"
#include "framework/analytics/sdk/IByteBrewSdk.h"
#include "framework/analytics/sdk/IFacebookSdk.h"
#include "framework/analytics/sdk/IFirebaseAnalyticsSdk.h"
#include "framework/analytics/sdk/IInhouseAnalyticsSdk.h"

#include "rx/ReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace analytics_fixture {

// The fakes share one journal through a shared_ptr, so the position of a line in `calls` also
// gives the order between different SDKs.
struct SdkJournal {
    std::vector<std::string> calls;
    // The calls that start with `prefix`.
    std::vector<std::string> of(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            if (call.starts_with(prefix))
                out.push_back(call);
        }
        return out;
    }
};

// Two entries give "{a=1, b=2}" and none gives "{}". A length above 1 means that something already
// follows the brace, so a comma is due.
inline std::string textMap(const framework::TextParameters& parameters)
{
    std::string out = "{";
    for (const auto& [name, value] : parameters)
        out += (out.size() > 1 ? ", " : "") + name + "=" + value;
    return out + "}";
}

// Same form as textMap, but each typed value first goes through toBackendText. The journal
// therefore shows the text of a value and not its type.
inline std::string valueMap(const framework::AnalyticsParameters& parameters)
{
    std::string out = "{";
    for (const auto& [name, value] : parameters)
        out += (out.size() > 1 ? ", " : "") + name + "=" + framework::toBackendText(value);
    return out + "}";
}

struct FakeFacebookSdk : framework::IFacebookSdk {
    explicit FakeFacebookSdk(std::shared_ptr<SdkJournal> j) : journal(std::move(j)) { }
    std::shared_ptr<SdkJournal> journal;
    bool initialized { false };
    // The completion callback of an init() not answered yet; empty before init() and after the
    // answer.
    std::function<void()> pendingInit;

    // The SDK answers the pending init().
    void answerInit(bool works)
    {
        // Set before the callback runs, so a callback that asks isInitialized() already sees the
        // outcome. The callback runs for a failed start too.
        initialized = works;
        // The member is emptied before the call. A second answer then calls nothing, and an init()
        // made from inside the callback keeps its own pending answer.
        auto answer = std::exchange(pendingInit, {});
        if (answer)
            answer();
    }
    bool isInitialized() const override { return initialized; }
    // Completes nothing by itself: the SDK stays uninitialized until the test calls answerInit().
    // The second callback is ignored.
    void init(std::function<void()> onInitComplete, std::function<void(bool)>) override
    {
        journal->calls.push_back("facebook.init");
        pendingInit = std::move(onInitComplete);
    }
    void activateApp() override { journal->calls.push_back("facebook.activateApp"); }
    void logAppEvent(const std::string& name, std::optional<float> valueToSum, const framework::AnalyticsParameters& p) override
    {
        // A missing value is written as "none". A present one has the six decimals of
        // std::to_string, so 1.5 reads "1.500000".
        journal->calls.push_back("facebook.logAppEvent " + name + " " + (valueToSum ? std::to_string(*valueToSum) : "none") + " " + valueMap(p));
    }
    void setAutoLogAppEventsEnabled(bool e) override { journal->calls.push_back(std::string("facebook.autoLog ") + (e ? "on" : "off")); }
    void setAdvertiserIdCollectionEnabled(bool e) override { journal->calls.push_back(std::string("facebook.advertiserId ") + (e ? "on" : "off")); }
};

struct FakeAppsFlyerSdk : framework::IAppsFlyerSdk {
    explicit FakeAppsFlyerSdk(std::shared_ptr<SdkJournal> j) : journal(std::move(j)) { }
    std::shared_ptr<SdkJournal> journal;
    // Not owned. It is set by initSdk and cleared by removeConversionDataTarget, so a target has
    // to be removed before it is destroyed if a test still uses this pointer.
    framework::IAppsFlyerConversionData* target { nullptr };
    std::string deviceId { "1234567890123-1234567890123456789" };
    // What conversionDataToDictionary gives: each "key=value" pair of the text, or an error for "unreadable".
    void setIsDebug(bool d) override { journal->calls.push_back(std::string("appsflyer.setIsDebug ") + (d ? "on" : "off")); }
    void initSdk(const std::string& key, const std::string& appId, framework::IAppsFlyerConversionData* t) override
    {
        target = t;
        journal->calls.push_back("appsflyer.initSdk " + key + " " + appId);
    }
    void removeConversionDataTarget(const framework::IAppsFlyerConversionData* t) override
    {
        // Only the registered target is cleared, so a late removal by an older object leaves a
        // newer one in place. The removal is not written to the journal.
        if (target == t)
            target = nullptr;
    }
    void startSdk() override { journal->calls.push_back("appsflyer.startSdk"); }
    void sendEvent(const std::string& name, const framework::TextParameters& values) override
    {
        journal->calls.push_back("appsflyer.sendEvent " + name + " " + textMap(values));
    }
    void anonymizeUser(bool a) override { journal->calls.push_back(std::string("appsflyer.anonymizeUser ") + (a ? "on" : "off")); }
    std::string getAppsFlyerId() const override { return deviceId; }
    void logAdRevenue(const std::string& network, framework::AppsFlyerAdRevenueMediationNetworkType, double revenue,
        const std::string& currency, const framework::TextParameters& more) override
    {
        // The mediation network type is not part of the line, so a test cannot check it through
        // the journal.
        journal->calls.push_back("appsflyer.logAdRevenue " + network + " " + framework::toText(revenue) + " " + currency + " " + textMap(more));
    }
    void aFLog(const std::string& tag, const std::string& message) override { journal->calls.push_back("appsflyer.AFLog " + tag + " " + message); }
    // Splits at the first '=' only: "a=b=c" gives the key "a" with the text "b=c". Text without
    // '=' gives an empty dictionary and no error; only the exact word "unreadable" makes the call
    // fail.
    engine::Result<framework::AnalyticsParameters> conversionDataToDictionary(const std::string& data) const override
    {
        if (data == "unreadable")
            return engine::Error { "not JSON" };
        framework::AnalyticsParameters out;
        const auto equals = data.find('=');
        if (equals != std::string::npos)
            out[data.substr(0, equals)] = data.substr(equals + 1);
        return out;
    }
};

struct FakeInhouseSdk : framework::IInhouseAnalyticsSdk {
    explicit FakeInhouseSdk(std::shared_ptr<SdkJournal> j) : journal(std::move(j)) { }
    std::shared_ptr<SdkJournal> journal;
    // The options of the latest setTrackingOptions call. The journal records only that the call
    // happened and when, so their content has to be read here.
    framework::InhouseTrackingOptions options;
    void setLogging(bool e) override { journal->calls.push_back(std::string("inhouse.setLogging ") + (e ? "on" : "off")); }
    void setTrackingOptions(const framework::InhouseTrackingOptions& o) override
    {
        options = o;
        journal->calls.push_back("inhouse.setTrackingOptions");
    }
    void trackSessionEvents(bool t) override { journal->calls.push_back(std::string("inhouse.trackSessionEvents ") + (t ? "on" : "off")); }
    void init(const std::string& url, const std::string& key) override { journal->calls.push_back("inhouse.init " + url + " " + key); }
    void logEvent(const std::string& name, const framework::AnalyticsParameters& p) override
    {
        journal->calls.push_back("inhouse.logEvent " + name + " " + valueMap(p));
    }
};

struct FakeByteBrewSdk : framework::IByteBrewSdk {
    explicit FakeByteBrewSdk(std::shared_ptr<SdkJournal> j) : journal(std::move(j)) { }
    std::shared_ptr<SdkJournal> journal;
    bool initialized { false };
    // Ready at once, unlike the Facebook fake, which waits for its answer.
    void initializeByteBrew() override
    {
        initialized = true;
        journal->calls.push_back("bytebrew.initialize");
    }
    bool isInitialized() const override { return initialized; }
    void newCustomEvent(const std::string& name, const framework::TextParameters& p) override
    {
        journal->calls.push_back("bytebrew.newCustomEvent " + name + " " + textMap(p));
    }
};

struct FakeFirebaseSdk : framework::IFirebaseAnalyticsSdk {
    explicit FakeFirebaseSdk(std::shared_ptr<SdkJournal> j) : journal(std::move(j)) { }
    std::shared_ptr<SdkJournal> journal;
    // The parameters of the latest logEvent only, kept with their types. The journal line has just
    // the event name, so read them before another event replaces them.
    std::vector<framework::FirebaseParameter> lastParameters;
    void setAnalyticsCollectionEnabled(bool e) override { journal->calls.push_back(std::string("firebase.collection ") + (e ? "on" : "off")); }
    void logEvent(const std::string& name, const std::vector<framework::FirebaseParameter>& p) override
    {
        lastParameters = p;
        journal->calls.push_back("firebase.logEvent " + name);
    }
    void setUserProperty(const std::string& name, const std::string& value) override
    {
        journal->calls.push_back("firebase.setUserProperty " + name + "=" + value);
    }
};

// Writes nothing to the journal. A test changes `ready`, and both the direct question and the
// subscribers get their answer from that one property.
struct FakeFirebaseReadiness : framework::IFirebaseReadiness {
    rx::ReactiveProperty<bool> ready { false };
    bool isReady() const override { return ready.value(); }
    rx::Subscription subscribeReadyChanges(std::function<void(const bool&)> observer) override { return ready.subscribe(std::move(observer)); }
};

}
