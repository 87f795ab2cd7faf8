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
    // A release of the pointer switches the held-spring mode off.
    engine::Setting<bool> doRecheck;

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
            engine::optional("energySystem", &T::energySystem),
            engine::setting("doRecheck", &T::doRecheck, false));
    }

    // The punch booster is armed for this target (set by the booster, cleared everywhere by the first
    // punch tap); the spawner is still drawing the spring in, so a tap is refused; the overlap checker's id
    // of the spring this part belongs to; the scene links have been looked up.
    bool SuperGloveTap() const { return m_superGloveTap; }
    bool canttouch() const { return m_canttouch; }
    const std::string& myID() const { return m_myID; }
    bool startedON() const { return m_startedON; }
    void armPunch() { m_superGloveTap = true; }
    void setCantTouch(bool cantTouch) { m_canttouch = cantTouch; }
    void setMyID(const std::string& id) { m_myID = id; }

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

    bool m_superGloveTap { false };
    bool m_canttouch { false };
    // The held-spring behaviour of this spring; switching it off disables that component.
    engine::Ref<engine::Component> m_movingSpringsNice;
    float m_timer { 0 };
    engine::Ref<engine::AudioSource> m_cantSoundFX;
    engine::Ref<engine::AudioSource> m_punchSoundFx;
    engine::Ref<engine::AudioSource> m_punchSoundFx2;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    bool m_startedON { false };
    std::string m_myID;
};
