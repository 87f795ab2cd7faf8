// EnergySystem: the gem event during a level (scene object "GemsSystem"): energy from taps, the loss panel's
// offer variant (the gems at stake, else hearts for a player short of them: none with every heart there or
// in an infinite-hearts period), and whether a win has reached the current stage of the ladder.
//
// Only while the event is live ("Event2isLive" = 1 when the scene starts) does energy count. Energy gained in
// a level is kept only by Win(); a lost level loses it. Each gain shows a popup ("+ n") over the tapped part,
// under "PlaceForGems"; the popup removes itself after `popupSeconds`.
#pragma once

#include "game/economy/EnergyReceiver.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/ui/UiText.h"

class EnergySystem final : public engine::Component, public EnergyReceiver {
public:
    EnergySystem();

    engine::Setting<engine::Template> plusEnergy;
    int FoundEnergy { 0 };
    bool EventIsLive { false };
    engine::Link<engine::UiText> howmuch;
    engine::Link<engine::GameObject> GemsPanel;
    engine::Link<engine::GameObject> HeartsPanel;
    bool CheckOrGoToPanel { false };
    engine::Setting<float> popupSeconds;

    static auto links()
    {
        using T = EnergySystem;
        return engine::links(engine::setting("plusEnergy", &T::plusEnergy),
            engine::required("howmuch", &T::howmuch),
            engine::required("GemsPanel", &T::GemsPanel),
            engine::required("HeartsPanel", &T::HeartsPanel),
            engine::setting("popupSeconds", &T::popupSeconds, 1.0f));
    }

    // The popup follows the tapped part through its screen marker.
    void AddEnergy(int give, engine::Transform& whereToBe);
    // The tap's form: the popup is placed over the world point.
    void AddEnergy(int amount, const glm::vec3& from) override;
    void Win();
    void Failed();
    void RecheckGems();
    void DontNeedGems();

    void awake() override;
    void update() override;

private:
    engine::GameObject* showPopup(int give);
};
