// DetectWhatIsThat: a spring's merge detector (on "B/Detection"), which runs the merge of a trio of one colour.
//
// The trigger volume collects up to two touching spring ends "B" of the same colour as friends. Every 0.2 s
// the leftmost spring of a trio checks that both friends have landed (fold angle exactly 360) and none is
// sliding; then the right friend hops onto the middle one, 0.15 s later both hop onto this one, and 0.2 s
// after that the effect plays, the level's cleared count rises by 3, the three slots are freed and the three
// springs destroyed. The middle and right springs never run a merge themselves.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"

#include <vector>

class GameManager;
class SlotControl;
class SpringColor;
class SpringController;
class SpringMesh;

class DetectWhatIsThat final : public engine::Component {
public:
    DetectWhatIsThat();

    // The "B" objects of touching springs of this colour, in order of first contact; at most 2.
    std::vector<engine::Ref<engine::GameObject>> friends;
    bool Active { false };
    engine::Setting<engine::Template> mergeEffect;
    engine::Link<SpringController> springController;
    engine::Link<GameManager> gameManager;

    static auto links()
    {
        using T = DetectWhatIsThat;
        return engine::links(engine::optional("springController", &T::springController),
            engine::optional("gameManager", &T::gameManager),
            engine::setting("mergeEffect", &T::mergeEffect));
    }

    engine::Ref<SpringColor> parentSpringColor;
    engine::Ref<engine::GameObject> _transform;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<SlotControl> slotc;
    engine::Ref<engine::AudioSource> aSourceMeging;
    engine::Ref<engine::AudioSource> mergeSound;
    float checkInterval { 0.2f };
    float lastCheckTime { 0 };

    bool TryTranslateAndDisableCollider();
    void SetMergingState();
    void TranslateFirst();
    void TranslateSecond();
    void TakeIt();
    void Fx();
    // Frees the slot on that object exactly as Slot::ResetSlot; nothing for a null object.
    void ResetSlot(engine::GameObject* slotObject);
    void CleanNullFriends();

    void awake() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void mergeCheck();
    bool friendsPresent() const;
    static SpringController* controllerOf(engine::GameObject& springEnd);
    static DetectWhatIsThat* detectorOf(engine::GameObject& springEnd);
    static SpringMesh* bodyOf(engine::GameObject& springEnd);
    static bool hasLanded(engine::GameObject& springEnd);
    static bool hasSettled(engine::GameObject& springEnd);
    static bool inAMerge(const SpringController& controller);
    void freeSlotOf(SpringController& controller);
    void setHopping(bool hopping);
};
