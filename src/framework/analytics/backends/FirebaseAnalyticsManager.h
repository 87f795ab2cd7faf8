// FirebaseAnalyticsManager: the Firebase Analytics backend (bit Firebase), ready whenever the Firebase app is.
//
// init() (the Firebase start-up calls it when it completes; the backend also calls it when it is made, and a
// second call adds nothing): when Firebase is ready, the ready steps below run at once; otherwise they run
// at the next change of readiness. Ready steps (onInitialized): collection on or off by the status, the user
// property "install_dttm" (whole seconds from 1970 to the first launch, logged as "Set user properties,
// install_dttm: <t>"), then the waiting events go out. The written behaviour only sets the property when
// Firebase is already ready at init(); events queued before that would then wait until a consent change,
// so the waiting events are sent in that case too.
// A status change sets collection again while ready. Parameters are typed as BackendValues.h says; an
// event that reaches the SDK while Firebase is not ready is dropped.
#pragma once

#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/ConversionData.h"
#include "framework/analytics/sdk/IFirebaseAnalyticsSdk.h"
#include "framework/composition/Inject.h"
#include "framework/firebase/IFirebaseAnalyticsManager.h"

#include "rx/Subscription.h"

#include <cstdint>

namespace framework {

class FirebaseAnalyticsManager : public AnalyticsManager, public IFirebaseAnalyticsManager {
public:
    using Interfaces = framework::Interfaces<IFirebaseAnalyticsManager>;
    using Inject = framework::Inject<AdsAnalytics, AnalyticsModel, IFirebaseAnalyticsSdk, IFirebaseReadiness,
        Optional<ConversionData>>;

    FirebaseAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics, std::shared_ptr<AnalyticsModel> model,
        std::shared_ptr<IFirebaseAnalyticsSdk> sdk, std::shared_ptr<IFirebaseReadiness> firebaseManager,
        std::shared_ptr<ConversionData> conversationData);

    AnalyticsType analyticsType() const override { return AnalyticsType::Firebase; }
    bool isInitialized() const override { return m_firebaseManager->isReady(); }
    void created() override;
    void dispose() override;
    void onShareAnalyticsDataValueSet(AnalyticsStatus status) override;

    void init() override;
    void setUserProperty();
    // Whole seconds from 1970-01-01 00:00:00 to the first launch of the analytics record.
    std::int64_t installSeconds() const;

protected:
    void onInitialized() override;
    void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;

private:
    std::shared_ptr<IFirebaseAnalyticsSdk> m_sdk;
    std::shared_ptr<IFirebaseReadiness> m_firebaseManager;
    std::shared_ptr<ConversionData> m_conversationData;
    rx::Subscription m_initDisposable;
    bool m_readyStepsRan { false };
};

}
