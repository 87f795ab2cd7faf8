// FacebookManager: brings the Facebook SDK up before its first frame; one per World, for the whole run.
//
// Before the first frame: nothing while an initialisation is under way; activate the app when the SDK is
// already initialised; otherwise initialise it. When the SDK answers: still not initialised logs the warning
// "Failed to Initialize the Facebook SDK" and isInitialized() stays false (Facebook events keep waiting);
// otherwise the app is activated and isInitialized() becomes true. The SDK's hide-game callback is copied
// into isGameShown().
#pragma once

#include "framework/analytics/sdk/IFacebookSdk.h"
#include "framework/composition/Inject.h"
#include "framework/composition/RootSingletonManager.h"

#include "rx/ReactiveProperty.h"

#include <memory>

namespace framework {

class FacebookManager : public RootSingletonManager<FacebookManager> {
public:
    using Inject = framework::Inject<IFacebookSdk>;

    void inject(std::shared_ptr<IFacebookSdk> sdk) { m_sdk = std::move(sdk); }

    void start() override;

    rx::ReactiveProperty<bool>& isInitialized() { return m_isInitialized; }
    const rx::ReactiveProperty<bool>& isGameShown() const { return m_isGameShown; }
    bool underInitialization() const { return m_underInitialization; }

private:
    void onInitComplete();

    std::shared_ptr<IFacebookSdk> m_sdk;
    rx::ReactiveProperty<bool> m_isInitialized { false };
    rx::ReactiveProperty<bool> m_isGameShown { true };
    bool m_underInitialization { false };
};

}
