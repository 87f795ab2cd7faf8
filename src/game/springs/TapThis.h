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

    engine::Link<SpringController> springController;
    engine::Link<SpringColor> springColor;
    engine::Link<CheckHeight> checkHeight;
    bool SuperGloveTap { false };
    bool canttouch { false };
    // The held-spring behaviour of this spring; switching it off disables that component.
    engine::Ref<engine::Component> movingSpringsNice;
    bool doRecheck { false };
    float timer { 0 };

    engine::Link<TimerSystem> timerSystem;
    engine::Link<GameManager> gameManager;
    // A component of "GemsSystem" that implements EnergyReceiver, if any.
    engine::Link<engine::Component> energySystem;

    static auto links()
    {
        using T = TapThis;
        return engine::links(engine::optional("springController", &T::springController),
            engine::optional("springColor", &T::springColor),
            engine::optional("checkHeight", &T::checkHeight),
            engine::optional("timerSystem", &T::timerSystem),
            engine::optional("gameManager", &T::gameManager),
            engine::optional("energySystem", &T::energySystem));
    }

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
