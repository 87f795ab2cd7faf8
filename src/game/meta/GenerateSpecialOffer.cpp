/*
 * Picks one item at the start, shows its display and grants it when accepted. WhatImGetting
 * carries the choice from start() to TakeThatOffer(): the store key of an item not yet owned or
 * the name of a power, with empty meaning no offer. Having nothing to offer, declining and
 * accepting all pass through close(), which takes back the TimesOver set in start().
 */
#include "game/meta/GenerateSpecialOffer.h"

#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/lives/HeartSystem.h"
#include "game/springs/WhichOne.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <array>

GenerateSpecialOffer::GenerateSpecialOffer()
{
    expose("TakeThatOffer", &GenerateSpecialOffer::TakeThatOffer);
    expose("Recheck", &GenerateSpecialOffer::Recheck);
    expose("Decline", &GenerateSpecialOffer::Decline);
}

// Recognises the background component by its operation name, so no type is needed here. With
// several matches the last one stays; with none bcSystem is left as it was.
void GenerateSpecialOffer::findBackground()
{
    engine::GameObject* object = world().find("BackGroundSystem");
    if (!object)
        return;
    for (engine::Component* c : object->getComponents<engine::Component>())
        if (c->hasOperation("Recheck"))
            own(bcSystem) = c;
}

// The lowest number wins, and a stored 0 counts as not owned. An empty result makes start() close
// the offer.
std::string GenerateSpecialOffer::firstNotOwned(const StoredKeyFamily& items) const
{
    engine::KeyValueStore& store = world().store();
    for (int i = items.first; i <= items.last; ++i) {
        std::string key = items.of(i);
        if (store.getInt(key) == 0)
            return key;
    }
    return {};
}

void GenerateSpecialOffer::start()
{
    findBackground();
    if (timerSystem)
        timerSystem->TimesOver = true;
    if (isPowers) {
        static constexpr std::array<const char*, 4> powers { "GetSuperPower1", "GetSuperPower2", "GetSuperPower3", "GetFreeHearts" };
        WhatImGetting = powers[static_cast<std::size_t>(world().random().range(0, 4))];
    } else if (isSpring) {
        WhatImGetting = firstNotOwned(keys::Bought);
    } else {
        WhatImGetting = firstNotOwned(keys::BoughtBack);
    }
    if (WhatImGetting.empty()) {
        engine::Log::info("GenerateSpecialOffer: every item of the kind is owned; nothing is offered");
        close();
        return;
    }
    for (const auto& [name, display] : *displays)
        if (display)
            display->setActive(name == WhatImGetting);
    engine::Log::info("GenerateSpecialOffer: offering {0}", WhatImGetting);
}

void GenerateSpecialOffer::close()
{
    if (timerSystem)
        timerSystem->TimesOver = false;
    gameObject().setActive(false);
}

void GenerateSpecialOffer::Decline()
{
    WhatImGetting.clear();
    close();
}

void GenerateSpecialOffer::TakeThatOffer()
{
    // Taken out and cleared before granting, so a second call finds an empty item and grants
    // nothing.
    std::string item = std::move(WhatImGetting);
    WhatImGetting.clear();
    close();
    if (item.empty())
        return;
    engine::KeyValueStore& store = world().store();
    // If one prefix begins the other, the longer has to be tested first, or its keys would land in
    // the wrong branch.
    if (item.starts_with(keys::BoughtBack.prefix)) {
        // The skin number is one below the item number: item 3 selects skin 2.
        int i = std::stoi(item.substr(keys::BoughtBack.prefix.size()));
        store.setInt(keys::BackGroundSkin, i - 1);
        store.setInt(item, 1);
        if (!bcSystem)
            findBackground();
        if (bcSystem) {
            if (auto called = bcSystem->callOperation("Recheck"); !called)
                engine::Log::error(called.error());
        }
    } else if (item.starts_with(keys::Bought.prefix)) {
        int i = std::stoi(item.substr(keys::Bought.prefix.size()));
        store.setInt(keys::CoilixSkin, i - 1);
        store.setInt(item, 1);
        Recheck();
    } else if (item == "GetSuperPower1" && superPower) {
        superPower->add(SuperPowers::Booster::Punch, 1);
    } else if (item == "GetSuperPower2" && superPower) {
        superPower->add(SuperPowers::Booster::Key, 1);
    } else if (item == "GetSuperPower3" && superPower) {
        superPower->add(SuperPowers::Booster::Timer, 1);
    } else if (item == "GetFreeHearts" && hartSystem) {
        hartSystem->GetInvisibleHeart(FreeHeartsSeconds);
    } else {
        // Also reached when the power is known but its receiver is not linked; the return skips
        // the flush and the final log line.
        engine::Log::warning("GenerateSpecialOffer: {0} has no receiver in this scene; nothing was granted", item);
        return;
    }
    store.flush();
    Recheck();
    engine::Log::info("GenerateSpecialOffer: granted {0}", item);
}

void GenerateSpecialOffer::Recheck()
{
    for (WhichOne* selector : world().findObjectsOfType<WhichOne>())
        selector->Rechecking();
}
