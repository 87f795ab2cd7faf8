// ApplovinRevenueReporter: what the ad adapter does with the mediation SDK's revenue, click and ad-review
// reports: the analytics events, the revenue loggers and the revenue batch.
//
// The adapter subscribes these to the SDK's callbacks and passes the SDK's ad record as it came (null when the
// SDK gave none: logged as "Max adInfo is null" and dropped).
//
//   report                         handler                 sends (mask; default parameters)
//   revenue paid, all four formats revenueHandler          "ad_impression" (Firebase), "ad_impression_show_max"
//                                                          (Inhouse), each logger's logAdRevenue,
//                                                          "max_ad_impression" (Firebase), "max_ad_impression"
//                                                          (Appsflyer; added), "appsflyer_ad_revenue_integration"
//                                                          (Appsflyer; added)
//   revenue paid, when collected   roasHandler             the revenue, kept to 15 digits and rounded to five
//                                                          places half to even, into RoasValueSender
//   click (rewarded, inter, banner) clickEvent             "ad_impression_click_max" (Inhouse)
//   ad-review creative id          adReviewHandler         "ad_review_max" (Inhouse)
//
// Which revenues reach the batch: interstitials and rewarded videos when the platform's flag is set
// (Android's on Android builds, iOS's on every other build), banners only when the banner flag is set too,
// medium rectangles never. onRevenuePaid() runs both handlers in the order the adapter subscribes them.
#pragma once

#include "MaxAdFormat.h"
#include "MaxAdInfo.h"
#include "RoasValueSender.h"

#include "framework/ads/IAdRevenueLogger.h"
#include "framework/ads/MobilePlatform.h"
#include "framework/analytics/IAnalytics.h"

#include <memory>
#include <string>
#include <vector>

namespace framework {

// The ad config's revenue-batch flags (ApplovinAdConfig), and the platform whose flag counts.
struct RoasCollection {
    bool sendAdImpressionRoasValueIOS = true;
    bool sendAdImpressionRoasValueAndroid = true;
    bool sendAdImpressionRoasValueForBanners = false;
    MobilePlatform platform = kBuildMobilePlatform;
};

class ApplovinRevenueReporter {
public:
    ApplovinRevenueReporter(std::shared_ptr<IAnalytics> analytics, std::vector<std::shared_ptr<IAdRevenueLogger>> adRevenueLoggers,
        std::shared_ptr<RoasValueSender> roasValueSender, RoasCollection collection);

    // Whether the ROAS handler is subscribed to this format's revenue reports.
    bool collectsRoas(MaxAdFormat format) const;

    // A revenue report of the format: revenueHandler, then roasHandler when the format is collected.
    void onRevenuePaid(MaxAdFormat format, const MaxAdInfo* adInfo);

    void revenueHandler(const MaxAdInfo* adInfo);
    void roasHandler(const MaxAdInfo* adInfo);
    void clickEvent(const MaxAdInfo* adInfo);
    void adReviewHandler(const std::string& adUnitId, const std::string& adReviewCreativeId, const MaxAdInfo* adInfo);

private:
    void send(const char* name, const AnalyticsParameters& parameters, AnalyticsType type, bool trackDefaultParams);

    std::shared_ptr<IAnalytics> m_analytics;
    std::vector<std::shared_ptr<IAdRevenueLogger>> m_adRevenueLoggers;
    std::shared_ptr<RoasValueSender> m_roasValueSender;
    RoasCollection m_collection;
};

}
