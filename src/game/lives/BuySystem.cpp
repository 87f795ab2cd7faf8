/*
 * Adds one heart, free or paid for from MoneySystem's balance, and keeps the price labels current.
 * The paid handlers run pay() first and continue into their free counterparts when it succeeds, so
 * both ways share addHeart(). The variants differ in what follows: one goes on into play, the
 * HeartPanel one stays in the menu.
 */
#include "game/lives/BuySystem.h"

#include "game/lives/HeartSystem.h"
#include "game/economy/MoneySystem.h"
#include "game/menus/SceneManage.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <fmt/format.h>

namespace {
void hide(const engine::Ref<engine::GameObject>& object)
{
    if (object)
        object->setActive(false);
}
}

BuySystem::BuySystem()
{
    expose("GetMoreHeart1", &BuySystem::GetMoreHeart1);
    expose("GetMoreHeart1InHeartPanel", &BuySystem::GetMoreHeart1InHeartPanel);
    expose("BuyMoreHeart1", &BuySystem::BuyMoreHeart1);
    expose("BuyMoreHeart1InHeartPanel", &BuySystem::BuyMoreHeart1InHeartPanel);
}

void BuySystem::addHeart()
{
    hide(HeartMeniu);
    // The count in memory and the stored one are raised separately, so the stored heart is added
    // even without a HeartSystem.
    if (heartSystem)
        heartSystem->Hearts += 1;
    engine::KeyValueStore& store = world().store();
    store.setInt(keys::Hearts, store.getInt(keys::Hearts) + 1);
    hide(HeartPanel);
}

void BuySystem::GetMoreHeart1()
{
    addHeart();
    if (sceneMange)
        sceneMange->StartMainGameplay();
}

void BuySystem::GetMoreHeart1InHeartPanel()
{
    addHeart();
}

bool BuySystem::pay()
{
    // A balance equal to the price is enough: at a cost of 50, 50 coins leave 0, while 49 open the
    // panel and take nothing.
    if (!moneySystem || moneySystem->Money < heartCost) {
        if (MoneyPanel)
            MoneyPanel->setActive(true);
        return false;
    }
    moneySystem->Money -= heartCost;
    return true;
}

void BuySystem::BuyMoreHeart1()
{
    if (pay())
        GetMoreHeart1();
}

void BuySystem::BuyMoreHeart1InHeartPanel()
{
    if (pay())
        GetMoreHeart1InHeartPanel();
}

void BuySystem::update()
{
    std::string one = fmt::format("{}", heartCost);
    if (HeartCost_text)
        HeartCost_text->text = one;
    if (HeartCost_text2)
        HeartCost_text2->text = one;
    if (HeartCost_text3)
        HeartCost_text3->text = fmt::format("{}", 5 * heartCost);
}
