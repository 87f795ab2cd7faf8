// AbstractAdCooldownConfig: what a cooldown entry tells the ad manager: its id, its ad type and its length.
//
// RemoteFieldSuffix is what remote config appends (after "_") to the keys of the entry's fields, so that
// several entries of one kind can be tuned separately.
#pragma once

#include "AdType.h"

#include "framework/remote/RemoteField.h"

#include <string>

namespace framework {

class AbstractAdCooldownConfig : public IAttributeSuffix {
public:
    virtual const std::string& id() const = 0;
    virtual AdType adsType() const = 0;
    virtual float cooldown() const = 0;
};

}
