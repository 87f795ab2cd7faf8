// IByteBrewSdk: what the application asks of the ByteBrew SDK: bring-up and custom events as text maps.
#pragma once

#include "TextParameters.h"

#include <string>

namespace framework {

class IByteBrewSdk {
public:
    virtual ~IByteBrewSdk() = default;

    virtual void initializeByteBrew() = 0;
    virtual bool isInitialized() const = 0;
    virtual void newCustomEvent(const std::string& eventName, const TextParameters& parameters) = 0;
};

}
