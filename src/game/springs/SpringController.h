// SpringController: a spring's tap response, slot claim and travel.
//
// A tap claims the first free holder slot ("MainPosition1" to "MainPosition7"), writes the colour into it
// and flies the moving end "B" there: a rise, a Bézier arc, then the body settles (fold steps every frame)
// and the slot is marked placed. A placed spring follows its slot when the row regroups, and merging pulls
// it onto a neighbour (TakeItToMe). Several travels of one spring may run at once; each writes "B" every
// frame and the last one stepped wins. Fold steps are per frame, as the animation was tuned that way.
//
// Where the spring is, one enumerated state (`stage()`), changed only by SpringController::on():
//
//   stage            what it means                                  event          next
//   OnField          on the field, not sent yet                     Sent           Flying
//                                                                   RowFull        WaitingForPlace
//   WaitingForPlace  tapped while every slot was claimed            PlaceGiven     OnField (the tap runs again)
//                                                                   LevelLost      OnField
//                                                                   Sent (punch)   Flying
//   Flying           sent to its place, not placed yet              FollowStarted  Returning
//                                                                   RowFull        WaitingForPlace
//   Returning        the return travel of the held-spring mode      FollowEnded    Flying
//   InRow            placed on its slot at least once               FollowStarted  Following
//   Following        placed, following its slot that moved          FollowEnded    InRow
//   Hopping          in a merge, placed                             HopEnded       InRow
//   HoppingUnplaced  in a merge before its first placing (the       HopEnded       Flying
//                    merge's own spring may still be settling)
//   Placed takes OnField and Flying to InRow, Returning to Following, HoppingUnplaced to Hopping; HopStarted
//   takes an unplaced stage to HoppingUnplaced and a placed one to Hopping; FollowStarted from OnField is
//   Returning too. Any other pair leaves the stage as it is: a placed spring is never tapped (its tap
//   colliders are out of reach), and a merge ends with its springs destroyed, so a follow travel that ran
//   into a merge is forgotten. The behaviour's flags read the stage: `alreadytaken` is InRow, Following or
//   Hopping; `isMoving` Returning or Following; `MergingHapining` Hopping or HoppingUnplaced.
//
// The fold steps of a frame (`movespring` rise, `movespring2` arc, `movespring3` settle) are kept apart from
// the stage because the travels of one spring overlap (a travel and its delayed repeat, a follow started
// during another): each frame of a rise or an arc asks for its step (RiseFrame, ArcFrame), any arrival ends
// both and asks for the settle (Arrived), and the settle ends when the body is folded (Settled); so any
// mix of the three can stand in one frame. They, too, change only in on().
//
// Besides, two one-shot orders for the next send (`PunchPower`, set by armPunch(), and `reverse`, the return
// travel of ClickedWithReturnTravel()), the slot-moved-away reading of the last frame (`Imove`) and the
// places (`mainPosition1` claimed, `myPos` aimed at, `realTarget` rested on) are the controller's own; other
// components read them and change them only through the methods below.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <glm/glm.hpp>

#include <cstdint>

class GameManager;
class SlotControl;
class SpringColor;
class SpringMesh;

class SpringController final : public engine::Component {
public:
    enum class Stage : std::uint8_t { OnField, WaitingForPlace, Flying, Returning, InRow, Following, Hopping, HoppingUnplaced };
    enum class Event : std::uint8_t {
        Sent, RowFull, PlaceGiven, LevelLost, Placed, FollowStarted, FollowEnded, HopStarted, HopEnded,
        RiseFrame, ArcFrame, Arrived, Settled,
    };

    SpringController();

    engine::Link<SpringMesh> springmesh;
    engine::Link<engine::GameObject> trasformB;
    engine::Link<SpringColor> springColor;
    engine::Link<engine::GameObject> Detector;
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

    // The tap: claim a slot and fly there, or fly to "PunchPosition" when a punch is armed.
    void Clicked();
    // Flies to the slot already claimed (the held-spring mode), or punches.
    void ClickedWithoutCheck();
    // The held-spring mode's drop over the row: as ClickedWithoutCheck(), flying by the return travel.
    void ClickedWithReturnTravel();
    // The punch booster: the next Clicked() sends this spring to "PunchPosition".
    void armPunch() { m_punchPower = true; }
    // Claims the first free holder slot; warns "No available slots found." when none is.
    void Check();
    // Tapped while every slot was claimed, with a merge about to free some: the spring stays on its spot,
    // untappable, until the row hands it a slot (SlotManager), or the level is lost.
    bool waitsForPlace() const { return m_stage == Stage::WaitingForPlace; }
    // The row has a slot for this waiting spring: it claims it and sets off as from a tap.
    void setOffForPlace();
    void gogogo();

    // Merge detection: this spring hops in a merge from now on (it no longer follows its slot), or no more.
    void startHop() { on(Event::HopStarted); }
    void endHop() { on(Event::HopEnded); }
    // The row was emptied under this spring (a continue after a loss): it rests on no place and aims at none.
    void leaveRow();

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

    // Read-only views of the state (see the table above).
    Stage stage() const { return m_stage; }
    bool alreadytaken() const { return m_stage == Stage::InRow || m_stage == Stage::Following || m_stage == Stage::Hopping; }
    bool isMoving() const { return m_stage == Stage::Returning || m_stage == Stage::Following; }
    bool MergingHapining() const { return m_stage == Stage::Hopping || m_stage == Stage::HoppingUnplaced; }
    bool movespring() const { return m_rise; }
    bool movespring2() const { return m_arc; }
    bool movespring3() const { return m_settle; }
    bool PunchPower() const { return m_punchPower; }
    bool reverse() const { return m_reverse; }
    bool Imove() const { return m_imove; }
    bool takeItOut() const { return m_takeItOut; }
    engine::GameObject* mainPosition1() const { return m_mainPosition1.get(); }
    engine::GameObject* myPos() const { return m_myPos.get(); }
    engine::GameObject* realTarget() const { return m_realTarget.get(); }
    glm::vec3 previousPosition() const { return m_previousPosition; }

    // The root of this spring.
    engine::GameObject& root() const { return gameObject(); }

    void start() override;
    void update() override;

private:
    friend struct SpringControllerTestAccess;

    struct Travel {
        float riseTime;
        float arcTime;
        float height;
    };
    enum class TravelKind { Main, Pull, Follow };
    // Every change of the stage and of the fold steps (the table above).
    void on(Event event);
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
    void claimAndSetOff();

    Stage m_stage { Stage::OnField };
    bool m_rise { false };
    bool m_arc { false };
    bool m_settle { false };
    bool m_punchPower { false };
    bool m_reverse { false };
    bool m_imove { false };
    bool m_takeItOut { false };
    engine::Ref<engine::GameObject> m_mainPosition1;
    engine::Ref<engine::GameObject> m_myPos;
    engine::Ref<engine::GameObject> m_realTarget;
    glm::vec3 m_previousPosition { 0 };
    engine::Ref<engine::AudioSource> m_audioSource;
};
