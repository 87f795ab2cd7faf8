// minusHeart: spends one heart when it starts, unless an infinite-hearts period runs or none is left.
//
// The scene decides which panel carries one and so on which event a heart is spent.
#pragma once

#include "engine/Component.h"

class minusHeart final : public engine::Component {
public:
    void start() override;
};
