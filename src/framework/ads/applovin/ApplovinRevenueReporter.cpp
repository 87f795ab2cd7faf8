/*
 * Turns the SDK's ad records into analytics events, logger calls and entries in the revenue batch.
 * A paid impression enters through onRevenuePaid(), which sends the events first and then, if the
 * format and platform flags allow it, passes the rounded amount to the batch sender. Clicks and
 * ad-review ids have their own entry points. Every handler checks for a null record before reading
 * it, and the events leave through send(). The flags are fixed at construction.
 */
#include "ApplovinRevenueReporter.h"

#include "engine/Log.h"

namespace framework {

namespace {

constexpr const char* kUsd = "USD";

// Logs as well as tests, so a handler only has to return when this is true.
bool missing(const MaxAdInfo* adInfo)
{
    if (adInfo)
        return false;
    engine::Log::error("Max adInfo is null");
    return true;
}

// The nine fields of a shown or clicked ad, in the order the in-house endpoint reads them.
AnalyticsParameters showParameters(const MaxAdInfo& info)
{
    AnalyticsParameters parameters;
    parameters["placement"] = info.placement;
    parameters["revenue"] = info.revenue;
    parameters["creative_id"] = info.creativeIdentifier;
    parameters["network_name"] = info.networkName;
    parameters["network_placement"] = info.networkPlacement;
    parameters["ad_unit_id"] = info.adUnitIdentifier;
    parameters["ad_format"] = info.adFormat;
    parameters["revenue_precision"] = info.revenuePrecision;
    parameters["waterfall_info"] = info.waterfallInfo;
    return parameters;
}

}

ApplovinRevenueReporter::ApplovinRevenueReporter(std::shared_ptr<IAnalytics> analytics,
    std::vector<std::shared_ptr<IAdRevenueLogger>> adRevenueLoggers, std::shared_ptr<RoasValueSender> roasValueSender,
    RoasCollection collection)
    : m_analytics(std::move(analytics))
    , m_adRevenueLoggers(std::move(adRevenueLoggers))
    , m_roasValueSender(std::move(roasValueSender))
    , m_collection(collection)
{
}

// The platform flag is a gate for all formats: with it off, the banner flag has no effect.
bool ApplovinRevenueReporter::collectsRoas(MaxAdFormat format) const
{
    const bool platformOn = m_collection.platform == MobilePlatform::Android ? m_collection.sendAdImpressionRoasValueAndroid
                                                                              : m_collection.sendAdImpressionRoasValueIOS;
    if (!platformOn)
        return false;
    switch (format) {
    case MaxAdFormat::Interstitial:
    case MaxAdFormat::Rewarded:
        return true;
    case MaxAdFormat::Banner:
        return m_collection.sendAdImpressionRoasValueForBanners;
    case MaxAdFormat::MediumRectangle:
        return false;
    }
    // Reached only by a value outside the four named formats, which is then not collected.
    return false;
}

void ApplovinRevenueReporter::onRevenuePaid(MaxAdFormat format, const MaxAdInfo* adInfo)
{
    // The handlers check the record separately, so a null one for a collected format is logged
    // twice, once by each.
    revenueHandler(adInfo);
    if (collectsRoas(format))
        roasHandler(adInfo);
}

void ApplovinRevenueReporter::revenueHandler(const MaxAdInfo* adInfo)
{
    if (missing(adInfo))
        return;
    const MaxAdInfo& info = *adInfo;

    AnalyticsParameters impression;
    impression["ad_platform"] = std::string("AppLovin");
    impression["ad_source"] = info.networkName;
    impression["ad_unit_name"] = info.adUnitIdentifier;
    impression["ad_format"] = info.adFormat;
    impression["value"] = info.revenue;
    impression["currency"] = std::string(kUsd);
    send("ad_impression", impression, AnalyticsType::Firebase, false);

    send("ad_impression_show_max", showParameters(info), AnalyticsType::Inhouse, false);

    AnalyticsParameters revenueDetails;
    revenueDetails["network_placement"] = info.networkPlacement;
    revenueDetails["ad_unit_id"] = info.adUnitIdentifier;
    revenueDetails["ad_format"] = info.adFormat;
    // Each logger gets the same details map, with the network name, amount and currency passed
    // beside it. With no loggers bound the loop does nothing and the events still go out.
    for (const auto& logger : m_adRevenueLoggers)
        logger->logAdRevenue(info.networkName, info.revenue, kUsd, revenueDetails);

    AnalyticsParameters value;
    value["value"] = info.revenue;
    value["currency"] = std::string(kUsd);
    send("max_ad_impression", value, AnalyticsType::Firebase, false);

    // The attribution backend takes the revenue as a 32-bit float.
    AnalyticsParameters narrowed;
    // A float keeps about seven significant digits, so these two events can differ slightly from
    // the double sent in the others. They are also the only ones that ask for the default
    // parameters.
    narrowed["revenue"] = static_cast<float>(info.revenue);
    send("max_ad_impression", narrowed, AnalyticsType::Appsflyer, true);
    send("appsflyer_ad_revenue_integration", narrowed, AnalyticsType::Appsflyer, true);
}

void ApplovinRevenueReporter::roasHandler(const MaxAdInfo* adInfo)
{
    if (missing(adInfo))
        return;
    // The conversion can fail, for which the error is logged and the amount left out of the batch.
    // In onRevenuePaid() the analytics events have already been sent by then.
    auto revenue = Decimal::fromDouble(adInfo->revenue);
    if (!revenue.ok()) {
        engine::Log::error("Max revenue of {0} not counted: {1}", adInfo->adUnitIdentifier, revenue.error());
        return;
    }
    // Half-even rounding sends ties to the even digit, so they do not push the total steadily
    // upwards: 0.000025 becomes 0.00002 and 0.000035 becomes 0.00004, while 0.0123456 becomes
    // 0.01235. An amount of 0.000004 becomes zero and is still added as an event.
    m_roasValueSender->addEvent(revenue->roundedHalfEven(5));
}

void ApplovinRevenueReporter::clickEvent(const MaxAdInfo* adInfo)
{
    if (missing(adInfo))
        return;
    // Uses the same fields as the shown event, so the two can be compared field by field.
    send("ad_impression_click_max", showParameters(*adInfo), AnalyticsType::Inhouse, false);
}

void ApplovinRevenueReporter::adReviewHandler(const std::string& adUnitId, const std::string& adReviewCreativeId,
    const MaxAdInfo* adInfo)
{
    if (missing(adInfo))
        return;
    const MaxAdInfo& info = *adInfo;
    AnalyticsParameters parameters;
    parameters["placement"] = info.placement;
    parameters["revenue"] = info.revenue;
    parameters["creative_id"] = info.creativeIdentifier;
    parameters["network_name"] = info.networkName;
    parameters["network_placement"] = info.networkPlacement;
    parameters["ad_unit_id"] = info.adUnitIdentifier;
    parameters["ad_format"] = info.adFormat;
    parameters["waterfall_info"] = info.waterfallInfo;
    parameters["revenue_precision"] = info.revenuePrecision;
    parameters["creative_adreview_id"] = adReviewCreativeId;
    // The unit id given by the review report is sent beside the one from the ad record, under its
    // own key, so neither overwrites the other.
    parameters["ad_unit_adreview_id"] = adUnitId;
    send("ad_review_max", parameters, AnalyticsType::Inhouse, false);
}

void ApplovinRevenueReporter::send(const char* name, const AnalyticsParameters& parameters, AnalyticsType type,
    bool trackDefaultParams)
{
    m_analytics->customEvent(name, parameters, type, trackDefaultParams);
}

}
