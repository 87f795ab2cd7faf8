// SpringController: a spring's tap response, slot claim and travel.
//
// A tap claims the first free holder slot ("MainPosition1" to "MainPosition7"), writes the colour into it
// and flies the moving end "B" there: a rise, a Bézier arc, then the body settles (fold steps every frame)
// and the slot is marked placed. A placed spring follows its slot when the row regroups, and merging pulls
// it onto a neighbour (TakeItToMe). Several travels of one spring may run at once; each writes "B" every
// frame and the last one stepped wins. Fold steps are per frame, as the animation was tuned that way.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <glm/glm.hpp>

class GameManager;
class SlotControl;
class SpringColor;
class SpringMesh;

class SpringController final : public engine::Component {
public:
    SpringController();

    engine::Link<SpringMesh> springmesh;
    engine::Link<engine::GameObject> trasformB;
    engine::Link<SpringColor> springColor;
    engine::Ref<engine::GameObject> mainPosition1;
    engine::Ref<engine::GameObject> myPos;
    engine::Ref<engine::GameObject> realTarget;
    engine::Link<engine::GameObject> Detector;
    glm::vec3 previousPosition { 0 };
    bool PunchPower { false };
    bool reverse { false };
    bool alreadytaken { false };
    bool Imove { false };
    bool MergingHapining { false };
    bool isMoving { false };
    bool movespring { false };
    bool movespring2 { false };
    bool movespring3 { false };
    bool takeItOut { false };

    engine::Link<GameManager> gameManager;
    engine::Link<SlotControl> slotControl;

    static auto links()
    {
        using T = SpringController;
        return engine::links(engine::optional("springmesh", &T::springmesh),
            engine::optional("trasformB", &T::trasformB),
            engine::optional("springColor", &T::springColor),
            engine::optional("Detector", &T::Detector),
            engine::optional("gameManager", &T::gameManager),
            engine::optional("slotControl", &T::slotControl));
    }

    engine::Ref<engine::AudioSource> audioSource;

    // The tap: claim a slot and fly there, or fly to "PunchPosition" when PunchPower is set.
    void Clicked();
    // Flies to the slot already claimed (the held-spring mode), or punches.
    void ClickedWithoutCheck();
    // Claims the first free holder slot; warns "No available slots found." when none is.
    void Check();
    // Tapped while every slot was claimed, with a merge about to free some: the spring stays on its spot,
    // untappable, until the row hands it a slot (SlotManager), or the level is lost.
    bool waitsForPlace() const { return m_waitingForPlace; }
    // The row has a slot for this waiting spring: it claims it and sets off as from a tap.
    void setOffForPlace();
    void gogogo();

    // The four travels of "B" (object) to a world point, and the delayed repeat.
    engine::Routine MoveToPosition(engine::Ref<engine::GameObject> object, glm::vec3 target);
    engine::Routine MoveToPositionSecondTime(engine::Ref<engine::GameObject> object, glm::vec3 target);
    engine::Routine MoveToPositionLittle(engine::Ref<engine::GameObject> object, glm::vec3 target);
    engine::Routine MoveToPositionReverse(engine::Ref<engine::GameObject> object, glm::vec3 target);
    engine::Routine MoveToPositionWithDelay(engine::Ref<engine::GameObject> object, glm::vec3 target, float delay);

    // Merging pulls this spring onto a destination (another spring's "B").
    void TakeItToMe(engine::GameObject& destination);
    void TakeItToMe(engine::Transform& destination);
    // The slot moved away: follow it.
    void TakeItToMe2(engine::GameObject& destination);
    void TakeItToMe2(engine::Transform& destination);
    void StickToThis(engine::GameObject& point);
    void disableitnow();

    // The root of this spring.
    engine::GameObject& root() const { return gameObject(); }

    void start() override;
    void update() override;

private:
    struct Travel {
        float riseTime;
        float arcTime;
        float height;
    };
    enum class TravelKind { Main, Pull, Follow };
    engine::Routine travel(engine::Ref<engine::GameObject> object, glm::vec3 target, Travel shape, TravelKind kind);
    void arrive();
    void endTravel(TravelKind kind, const glm::vec3& target);
    void removeColliders();
    void enableEndCollider();
    void punchTo(float delay);
    void repositionSlots();
    void foldSteps();
    void placeOnSlot();
    void followSlot();
    void activateParts();
    bool waitForPlace();

    bool m_waitingForPlace { false };
};
