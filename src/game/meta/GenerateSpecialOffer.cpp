#include "game/meta/GenerateSpecialOffer.h"

#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/lives/HeartSystem.h"
#include "game/springs/WhichOne.h"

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

void GenerateSpecialOffer::findBackground()
{
    engine::GameObject* object = world().find("BackGroundSystem");
    if (!object)
        return;
    for (engine::Component* c : object->getComponents<engine::Component>())
        if (c->hasOperation("Recheck"))
            own(bcSystem) = c;
}

std::string GenerateSpecialOffer::firstNotOwned(const char* prefix, int from, int to) const
{
    engine::KeyValueStore& store = world().store();
    for (int i = from; i <= to; ++i) {
        std::string key = prefix + std::to_string(i);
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
        WhatImGetting = firstNotOwned("Bought", 2, 9);
    } else {
        WhatImGetting = firstNotOwned("BoughtBack", 2, 18);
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
    std::string item = std::move(WhatImGetting);
    WhatImGetting.clear();
    close();
    if (item.empty())
        return;
    engine::KeyValueStore& store = world().store();
    if (item.starts_with("BoughtBack")) {
        int i = std::stoi(item.substr(10));
        store.setInt("BackGroundSkin", i - 1);
        store.setInt(item, 1);
        if (!bcSystem)
            findBackground();
        if (bcSystem) {
            if (auto called = bcSystem->callOperation("Recheck"); !called)
                engine::Log::error(called.error());
        }
    } else if (item.starts_with("Bought")) {
        int i = std::stoi(item.substr(6));
        store.setInt("CoilixSkin", i - 1);
        store.setInt(item, 1);
        Recheck();
    } else if (item == "GetSuperPower1" && superPower) {
        superPower->PunchPowerCounts += 1;
    } else if (item == "GetSuperPower2" && superPower) {
        superPower->KeyCounts += 1;
    } else if (item == "GetSuperPower3" && superPower) {
        superPower->WatchCounts += 1;
    } else if (item == "GetFreeHearts" && hartSystem) {
        hartSystem->GetInvisibleHeart(FreeHeartsSeconds);
    } else {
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
