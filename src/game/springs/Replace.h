// Replace: a drop-back point of the field: a spring end that reaches it is put back on the point.
//
// Ends tagged "Spring_1" are moved onto the point plus the offset (x, y, z). An end tagged "Spring" whose
// held-spring mode has played its return (MovingSpringNice::animPlayed) is moved there too, and the point
// becomes its drop-back position.
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"

class Replace final : public engine::Component {
public:
    float x { 0 };
    float y { 0.1f };
    float z { 0 };

    void onTriggerEnter(engine::Collider& other) override;
};
