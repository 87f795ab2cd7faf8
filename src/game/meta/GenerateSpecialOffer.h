// GenerateSpecialOffer: the in-level offer panel: one free item for a rewarded video ("GetThatOffer").
//
// When the panel first shows (before its first frame) it blocks taps on springs (`TimesOver`) and picks the
// item: powers (`isPowers`, wins over `isSpring`): one of the three boosters or 300 s of infinite hearts,
// drawn evenly; spring skin (`isSpring`): the first of "Bought2" … "Bought9" not owned; background (neither):
// the first of "BoughtBack2" … "BoughtBack18" not owned. When every item of the kind is owned nothing is
// offered: the block is released and the panel hides. TakeThatOffer() (called by AdsSystem when the video
// was watched or a ticket spent) grants the item once: ownership and the item in use at once (skin or
// background repainted), or the booster in memory (the level's saver stores it), or the infinite period.
// A second call pays nothing.
#pragma once

#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <map>
#include <string>

class HeartSystem;
class SuperPowers;
class TimerSystem;

class GenerateSpecialOffer final : public engine::Component {
public:
    static constexpr float FreeHeartsSeconds = 300;

    GenerateSpecialOffer();

    bool isSpring { false };
    bool isPowers { false };
    std::string WhatImGetting;
    // The display of each item, by its name ("Bought2", "BoughtBack5", "GetSuperPower1", "GetFreeHearts", ...).
    engine::Setting<std::map<std::string, engine::Ref<engine::GameObject>>> displays;
    engine::Link<HeartSystem> hartSystem;
    engine::Link<TimerSystem> timerSystem;
    engine::Link<SuperPowers> superPower;
    // The backdrop that repaints ("Recheck") when a background is granted: set by the scene, or else found
    // on the scene object named "BackGroundSystem".
    engine::Link<engine::Component> bcSystem;

    static auto links()
    {
        using T = GenerateSpecialOffer;
        return engine::links(engine::optional("timerSystem", &T::timerSystem),
            engine::optional("superPower", &T::superPower),
            engine::optional("hartSystem", &T::hartSystem),
            engine::required("bcSystem", &T::bcSystem),
            engine::setting("displays", &T::displays));
    }

    void TakeThatOffer();
    void Recheck();
    // Declining: the panel hides and taps are free again.
    void Decline();

    void start() override;

private:
    std::string firstNotOwned(const StoredKeyFamily& items) const;
    void close();
    void findBackground();
};
