// IAdsStateChecker: the guard the ad manager asks before it starts a rewarded video.
//
// The checker and the manager refer to each other; the container cannot make a cycle, so the manager hands
// itself to the checker with setAds() when it is made (and takes itself back when it goes).
#pragma once

#include <string>

namespace framework {

class IAds;

class IAdsStateChecker {
public:
    virtual ~IAdsStateChecker() = default;
    virtual void setIsUnderShowing(bool underShowing) = 0;
    virtual bool isAdsAvailable(const std::string& placement) = 0;
    virtual void rewardVideoCallback() = 0;
    virtual void setAds(IAds* ads) = 0;
};

}
