// donotdestroyonload: its object survives scene loads (kept across loads when created).
#pragma once

#include "engine/Component.h"

class donotdestroyonload final : public engine::Component {
public:
    void awake() override;
};
