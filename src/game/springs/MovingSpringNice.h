// MovingSpringNice: the held-spring mode, on a spring's end "B": while held, "B" follows the pointer over the
// board; dropped over the holder row it claims a slot once, folds its far end and hands over to the straight
// travel into the slot; dropped elsewhere it slides back to where it started and shakes once.
//
// It runs only with `turnon` set, and a spring is held while `TakeIt` is set (cleared when the primary
// pointer button is released). Both are content settings; with the shipped defaults (both clear) springs move
// by taps only. Angle steps and approach fractions are per frame. States:
//   off (turnon clear) | idle | held (TakeIt) | dropped over the row ("Slots" volume) -> travel, switched off
//                                            | dropped elsewhere -> sliding back -> shaken once -> idle
#pragma once

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <glm/vec3.hpp>

class CheckHeight;
class SpringController;
class SpringMesh;

class MovingSpringNice final : public engine::Component {
public:
    MovingSpringNice();

    engine::Setting<bool> turnon;
    bool TakeIt { false };
    engine::Setting<float> speed;
    glm::vec3 startPosition { 0 };
    glm::vec3 Aposition { 0 };
    engine::Link<SpringMesh> springMesh;
    engine::Link<CheckHeight> checkHeight;

    static auto links()
    {
        using T = MovingSpringNice;
        return engine::links(engine::setting("turnon", &T::turnon, false),
            engine::setting("speed", &T::speed, 0.2f),
            engine::optional("springMesh", &T::springMesh),
            engine::optional("checkHeight", &T::checkHeight));
    }

    engine::Ref<engine::BoxCollider> checkHeightCollider;
    bool animPlayed { true };
    bool reachedSlots { false };
    bool checkWhichPos { false };

    void CallCantMove();
    // The release hook offered to content.
    void Release() { TakeIt = false; }

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    SpringController* controller() const;
    void held();
    void droppedOverRow();
    void droppedElsewhere();
    void setChecker(bool on);
};
