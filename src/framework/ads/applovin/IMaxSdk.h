// IMaxSdk: the mediation SDK as the ad adapter drives it: its operations and the reports it sends back.
//
// The platform supplies the implementation (src/sdk/mediation on the desktop). Every report arrives on the
// main thread, never inside the operation that caused it, so an adapter may start the next load from a
// report. Reports are subscribed per (format, kind); subscribers of one kind hear a report in the order
// they subscribed. An ad unit id names the ad unit of one format; an operation on an id the SDK does not
// know is the SDK's business (it reports a load failure).
#pragma once

#include "MaxAdFormat.h"
#include "MaxAdInfo.h"

#include "rx/Subscription.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

enum class MaxAdReport : std::int32_t {
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,
    RewardReceived,
    RevenuePaid,
    AdReviewCreativeIdGenerated,
};

// The SDK's error codes; the adapter passes on a code's name, or its number as text when it has none.
enum class MaxErrorCode : std::int32_t {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};

std::string maxErrorCodeName(MaxErrorCode code);
// The code a name stands for (the names above, exactly); empty for any other text.
std::optional<MaxErrorCode> maxErrorCodeOf(std::string_view name);
std::string_view maxAdFormatName(MaxAdFormat format);
std::string_view maxAdReportName(MaxAdReport report);

struct MaxError {
    MaxErrorCode code { MaxErrorCode::Unspecified };
    std::string message;
};

// One report. adInfo is missing when the SDK had none to give (a load failure; the adapter refuses revenue
// reports without it). adReviewCreativeId is set for AdReviewCreativeIdGenerated only.
struct MaxReportInfo {
    MaxAdFormat format { MaxAdFormat::Interstitial };
    MaxAdReport report { MaxAdReport::Loaded };
    std::string adUnitId;
    std::optional<MaxAdInfo> adInfo;
    MaxError error;
    std::string adReviewCreativeId;
};

enum class MaxBannerPosition : std::int32_t { TopCenter, BottomCenter };

struct MaxColor {
    float r { 0 }, g { 0 }, b { 0 }, a { 0 };
};

class IMaxSdk {
public:
    using ReportObserver = std::function<void(const MaxReportInfo&)>;

    virtual ~IMaxSdk() = default;

    virtual rx::Subscription subscribeSdkInitialized(std::function<void()> observer) = 0;
    virtual rx::Subscription subscribe(MaxAdFormat format, MaxAdReport report, ReportObserver observer) = 0;

    virtual void setSdkKey(const std::string& key) = 0;
    virtual void setUserId(const std::string& userId) = 0;
    // Reports SdkInitialized once it is ready.
    virtual void initializeSdk() = 0;
    virtual bool isInitialized() const = 0;
    virtual void setVerboseLogging(bool enabled) = 0;
    virtual void setHasUserConsent(bool consent) = 0;
    virtual void setDoNotSell(bool doNotSell) = 0;

    virtual void loadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool isRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void showRewardedAd(const std::string& adUnitId) = 0;

    virtual void loadInterstitial(const std::string& adUnitId) = 0;
    virtual bool isInterstitialReady(const std::string& adUnitId) = 0;
    virtual void showInterstitial(const std::string& adUnitId) = 0;

    // Creating a banner loads it; it is seen only after showBanner.
    virtual void createBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
    // Moves a banner made before to another edge.
    virtual void updateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, MaxColor color) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;
};

}
