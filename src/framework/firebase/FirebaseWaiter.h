// FirebaseWaiter: the first start-up waiter (order 0): holds the boot sequence until the Firebase start-up
// has given the device token, the analytics id and the remote values, or has run out of time.
//
// When it runs, each wait is met at once if its flag is already set, and otherwise by the flag's next
// change (the value current at subscription does not count):
//
//   wait                 met by                                   or else, after
//   device token         isDeviceTokenReceived                    3 s: warning "Get firebase device token timeout"
//   analytics id         isAnalyticsIdReceived                    the remote time-out: warning "Get firebase
//                                                                 analytics id timeout"
//   remote values        isFetchTried: updateConfigs(!isFetched)   the remote time-out: updateConfigs(true) and
//                        (disabled remote config: met at once)     completion at once
//
// A per-frame check completes the waiter once all three are met. If the fetch was already tried when the
// waiter runs, it binds and completes at once without waiting for the others. Completion happens once: it
// starts the Firebase analytics backend (when one is bound), ends every subscription and timer, and reports
// true. Timers run on game time from the main loop.
//
// The analytics id has no time-out of its own in the start-up's design; without one a device that never
// gives the id would hold the boot for ever when remote config is disabled, so it shares the remote one.
#pragma once

#include "FirebaseConfig.h"
#include "FirebaseManager.h"
#include "IFirebaseAnalyticsManager.h"

#include "framework/loading/AbstractWaiter.h"

#include "rx/Subscription.h"

namespace framework {

class FirebaseWaiter : public AbstractWaiter {
public:
    static constexpr double kDeviceTokenTimeout = 3;

    using Inject = framework::Inject<ActionCommand::Factory, rx::MainLoop, Optional<BootJournal>, FirebaseConfig,
        FirebaseManager, Optional<IFirebaseAnalyticsManager>>;
    FirebaseWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
        std::shared_ptr<BootJournal> journal, std::shared_ptr<FirebaseConfig> config,
        std::shared_ptr<FirebaseManager> firebaseManager, std::shared_ptr<IFirebaseAnalyticsManager> firebaseAnalyticsManager);

    std::int32_t order() const override { return 0; }
    bool completed() const { return m_completed; }

protected:
    void execute() override;

private:
    void waitForDeviceToken();
    void waitForAnalyticsId();
    void waitForRemoteValues();
    void completeOnce();

    std::shared_ptr<rx::MainLoop> m_loop;
    std::shared_ptr<FirebaseConfig> m_config;
    std::shared_ptr<FirebaseManager> m_firebaseManager;
    std::shared_ptr<IFirebaseAnalyticsManager> m_firebaseAnalyticsManager;
    rx::CompositeSubscription m_subscribers;
    bool m_tokenReceived { false };
    bool m_analyticsIdReceived { false };
    bool m_fetchConfigsCompleted { false };
    bool m_completed { false };
};

}
