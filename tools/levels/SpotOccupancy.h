// SpotOccupancy: a listener the verifier adds beside a spawner's release trigger (its "SpawnPoint") to learn
// which springs' tap targets lie on that spot.
//
// It receives the very trigger events the release trigger receives (both sit on one object and share its
// volume), so it tells what the game sees, not what a second model would guess. Tools only.
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <vector>

namespace levels {

class SpotOccupancy final : public engine::Component {
public:
    // Tap targets (tag "check") inside the volume now.
    std::vector<engine::Ref<engine::Collider>> inside;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}
