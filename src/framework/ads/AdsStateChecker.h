// AdsStateChecker: refuses a rewarded video while one is on screen, when none is available, and for half a
// second of real time after one has ended (so a second tap on a reward button right after a video closes
// does not start another).
//
//   reason        | when (tested in this order)                  | isAdsAvailable
//   --------------+----------------------------------------------+---------------------------------------
//   UnderShowing  | a rewarded show is in progress               | false, silently
//   NotAvailable  | the ads say no rewarded video is available   | false, "ad_rewarded_fail" sent once
//   Timer         | real time <= last end + 0.5 s                | false, silently
//   None          | otherwise                                    | true
#pragma once

#include "IAdsStateChecker.h"

#include "framework/composition/Inject.h"

#include "rx/MainLoop.h"

#include <cstdint>
#include <memory>

namespace framework {

class AdsStateChecker : public IAdsStateChecker {
public:
    using Inject = framework::Inject<rx::MainLoop>;
    using Interfaces = framework::Interfaces<IAdsStateChecker>;

    enum class CantShowReason : std::int32_t { None = 0, UnderShowing = 1, NotAvailable = 2, Timer = 3 };

    static constexpr double kGuardSeconds = 0.5;

    explicit AdsStateChecker(std::shared_ptr<rx::MainLoop> loop);

    void setIsUnderShowing(bool underShowing) override { m_isUnderShowing = underShowing; }
    bool isUnderShowing() const { return m_isUnderShowing; }
    bool isAdsAvailable(const std::string& placement) override;
    void rewardVideoCallback() override;
    void setAds(IAds* ads) override { m_ads = ads; }

    CantShowReason cantShowReason() const;
    double lastShowingTime() const { return m_lastShowingTime; }

protected:
    virtual void showErrorNotAvailable() { }

private:
    double now() const;

    std::shared_ptr<rx::MainLoop> m_loop;
    IAds* m_ads { nullptr };
    bool m_isUnderShowing { false };
    double m_lastShowingTime { -1 };
};

}
