// TapThis: the tap target of one spring part (the part's child "spring", tagged "check").
//
// A tap on a free spring sends the whole spring into the first free holder slot; a tap on a covered spring,
// or one the spawner is still pulling in, is refused with a shake and a sound. Taps are ignored while the
// level's tap block is set or the holder row is full. With the punch booster armed, the tap instead clears
// the tapped colour from the board, the row and every spawner's queue. Outside a level (no "Timer" object)
// the scene links stay empty and a tap only reaches the controller.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

class CheckHeight;
class EnergyReceiver;
class GameManager;
class SpringColor;
class SpringController;
class TimerSystem;

class TapThis final : public engine::Component {
public:
    TapThis();

    engine::Ref<SpringController> springController;
    engine::Ref<SpringColor> springColor;
    engine::Ref<CheckHeight> checkHeight;
    bool SuperGloveTap { false };
    bool canttouch { false };
    // The held-spring behaviour of this spring; switching it off disables that component.
    engine::Ref<engine::Component> movingSpringsNice;
    bool doRecheck { false };
    float timer { 0 };

    engine::Ref<TimerSystem> timerSystem;
    engine::Ref<GameManager> gameManager;
    // A component of "GemsSystem" that implements EnergyReceiver, if any.
    engine::Ref<engine::Component> energySystem;
    engine::Ref<engine::AudioSource> cantSoundFX;
    engine::Ref<engine::AudioSource> punchSoundFx;
    engine::Ref<engine::AudioSource> punchSoundFx2;
    engine::Ref<engine::BoxCollider> boxCollider;
    bool startedON { false };
    std::string myID;

    // Looks the scene links up once; run before the first frame and by the spawner right after it builds
    // the spring.
    void SetUp();
    void DoMinFunction();
    void AfterGettingBackReachedSpotPlaces();

    void awake() override;
    void start() override;
    void onPointerDown() override;
    void onPointerUp() override;

private:
    void linkToSpring();
    void tap();
    void punch();
    bool rowIsFull() const;
    void refuse();
    void awardEnergy();
    void switchOffHeldMode();
    EnergyReceiver* energyReceiver() const;
};
