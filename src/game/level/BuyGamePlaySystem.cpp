/*
 * Sells booster packs and hearts for coins and carries a lost level on after a continue. A
 * purchase goes through pay(), which either takes the coins or opens the money panel, and the
 * goods follow once it succeeds. A continue runs in two stages: clearRow() empties the holder row
 * at once, then a delayed Contuinuedz or Contuinuedx ends in resume(), which gives the timer more
 * time, doubles the price and hides the loss screen.
 */
#include "game/level/BuyGamePlaySystem.h"

#include "game/level/GameManager.h"
#include "game/economy/MoneySystem.h"
#include "game/row/Slot.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/lives/StatsSystem.h"
#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/Collider.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

namespace {

// Where a cleared spring goes: off the row, onto the back area of the board.
constexpr glm::vec3 kBackAreaShift { 0.1f, 0, -2.5f };
// The merge detection of a spring lying on the back area.
constexpr glm::vec3 kBackDetectionCenter { 0, 0, 0.31f };
constexpr glm::vec3 kBackDetectionSize { 4, 1, 1.83f };
constexpr float kCameraBack = 1.6f;
constexpr float kContinueDelay = 0.1f;
constexpr double kPriceRefresh = 0.2;

void setShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

void writePrice(const engine::Ref<engine::UiText>& label, float price)
{
    if (label)
        label->text = engine::format("{0}", price);
}

// Moves the children A and B and leaves the root where it is. The Detection box sits under B, so
// without B there is nothing to refit and the method ends after the shift.
void moveToBackArea(engine::GameObject& springRoot)
{
    engine::Transform* b = springRoot.transform().find("B");
    engine::Transform* a = springRoot.transform().find("A");
    if (b)
        b->translate(kBackAreaShift);
    if (a)
        a->translate(kBackAreaShift);
    if (!b)
        return;
    if (engine::Transform* detection = b->find("Detection")) {
        if (auto* box = detection->gameObject().getComponent<engine::BoxCollider>()) {
            box->setCenter(kBackDetectionCenter);
            box->setSize(kBackDetectionSize);
        }
    }
}

}

// removeSelected and removeSelectedADS start the delayed stages through invoke() by name, so the
// names given here must match those strings exactly, spelling included.
BuyGamePlaySystem::BuyGamePlaySystem()
{
    expose("BuyPunchPack", &BuyGamePlaySystem::BuyPunchPack);
    expose("BuyKeyPack", &BuyGamePlaySystem::BuyKeyPack);
    expose("BuyWatchPack", &BuyGamePlaySystem::BuyWatchPack);
    expose("BuyHearts", &BuyGamePlaySystem::BuyHearts);
    expose("BuyContinue", &BuyGamePlaySystem::BuyContinue);
    expose("ContinueWithAD", &BuyGamePlaySystem::ContinueWithAD);
    expose("FreeHeartAD", &BuyGamePlaySystem::FreeHeartAD);
    expose("removeSelected", &BuyGamePlaySystem::removeSelected);
    expose("removeSelectedADS", &BuyGamePlaySystem::removeSelectedADS);
    expose("Contuinuedz", &BuyGamePlaySystem::Contuinuedz);
    expose("Contuinuedx", &BuyGamePlaySystem::Contuinuedx);
    expose("UpdatePriceTexts", &BuyGamePlaySystem::UpdatePriceTexts);
}

void BuyGamePlaySystem::awake()
{
    startRoutine(priceLabels());
}

// Rewrites the labels every 0.2 s for as long as the routine runs, so a price doubled by resume()
// reaches both continue labels without resume() writing them.
engine::Routine BuyGamePlaySystem::priceLabels()
{
    for (;;) {
        UpdatePriceTexts();
        co_await engine::WaitSeconds { kPriceRefresh };
    }
}

void BuyGamePlaySystem::UpdatePriceTexts()
{
    writePrice(PunchPrice_text, PunchPackPrice);
    writePrice(KeyPackPrice_text, KeyPackPrice);
    writePrice(WatchPrice_text, WatchPrice);
    writePrice(HeartsPrice_text, HeartsPrice);
    writePrice(continuePrice_text, continuePrice);
    writePrice(continuePrice_text2, continuePrice);
}

// Takes the whole price or nothing. A missing money system counts as too few coins; a balance
// equal to the price is enough, so 50 coins pay a price of 50 and leave 0.
bool BuyGamePlaySystem::pay(float price)
{
    MoneySystem* money = moneySystem.get();
    if (!money || money->Money < price) {
        setShown(MoneyPanel, true);
        return false;
    }
    money->Money -= price;
    return true;
}

// Uses superPowers unchecked, so the callers test it first; that way no coins are taken when there
// is nothing to add the boosters to.
void BuyGamePlaySystem::buyPack(SuperPowers::Booster booster, float price)
{
    if (pay(price))
        superPowers->add(booster, kPackSize);
}

void BuyGamePlaySystem::BuyPunchPack()
{
    if (superPowers)
        buyPack(SuperPowers::Booster::Punch, PunchPackPrice);
}

void BuyGamePlaySystem::BuyKeyPack()
{
    if (superPowers)
        buyPack(SuperPowers::Booster::Key, KeyPackPrice);
}

void BuyGamePlaySystem::BuyWatchPack()
{
    if (superPowers)
        buyPack(SuperPowers::Booster::Timer, WatchPrice);
}

void BuyGamePlaySystem::BuyHearts()
{
    if (!pay(HeartsPrice))
        return;
    // The stored count and the live counter both rise by the same five, and Replay() comes last,
    // once the new hearts are counted.
    auto& store = world().store();
    store.setInt(keys::Hearts, store.getInt(keys::Hearts) + kHeartsPack);
    if (StatsSystem* stats = statsSystem.get()) {
        stats->Hearts += kHeartsPack;
        stats->Replay();
    }
}

void BuyGamePlaySystem::FreeHeartAD()
{
    auto& store = world().store();
    store.setInt(keys::Hearts, store.getInt(keys::Hearts) + 1);
    if (StatsSystem* stats = statsSystem.get())
        stats->Hearts += 1;
}

void BuyGamePlaySystem::BuyContinue()
{
    MoneySystem* money = moneySystem.get();
    if (!money || money->Money < continuePrice) {
        setShown(MoneyPanel, true);
        return;
    }
    removeSelected();
}

void BuyGamePlaySystem::ContinueWithAD()
{
    removeSelectedADS();
}

void BuyGamePlaySystem::removeSelected()
{
    clearRow();
    invoke("Contuinuedz", kContinueDelay);
}

void BuyGamePlaySystem::removeSelectedADS()
{
    clearRow();
    invoke("Contuinuedx", kContinueDelay);
}

// Asks each spawner whether it delivered this root and stops at the first yes. ReturnSpring needs
// the colour name too; lacking either, the spring goes to the back area and HowMuchToMerge stays
// as it was, so that spring still counts towards the win.
void BuyGamePlaySystem::takeOffTheRow(engine::GameObject& springRoot)
{
    SpawnSpring* origin = nullptr;
    for (SpawnSpring* spawner : world().findObjectsOfType<SpawnSpring>()) {
        if (spawner->delivered(springRoot)) {
            origin = spawner;
            break;
        }
    }
    SpringController* controller = springRoot.getComponent<SpringController>();
    SpringColor* color = controller ? controller->springColor.get() : nullptr;
    if (!origin || !color) {
        engine::Log::warning("Continue: the spring \"{0}\" came from no spawner; it is laid on the back area", springRoot.name());
        moveToBackArea(springRoot);
        return;
    }
    // The spring leaves play now and is counted again when it comes out of its spawner.
    if (engine::GameObject* object = world().find("GameManager")) {
        if (GameManager* manager = object->getComponent<GameManager>())
            manager->HowMuchToMerge -= 1;
    }
    // Copied first, so the name no longer depends on the spring's components once destroy() has
    // been called.
    const std::string colorName = color->colorName;
    world().destroy(springRoot);
    origin->ReturnSpring(colorName);
}

void BuyGamePlaySystem::clearRow()
{
    for (Slot* slot : world().findObjectsOfType<Slot>()) {
        // A merge under way finishes on its own (a loss cannot be shown while one runs).
        if (slot->locked || !slot->used || !slot->whoUsingIt || slot->merginNow)
            continue;
        // Needs whoUsingIt, so it runs before the slot's fields are reset.
        takeOffTheRow(*slot->whoUsingIt);
        slot->used = false;
        slot->placed = false;
        slot->whoUsingIt.reset();
        slot->usedByColor.clear();
    }
    for (SpringController* spring : world().findObjectsOfType<SpringController>())
        spring->leaveRow();
    setShown(ArenaBack, true);
}

void BuyGamePlaySystem::Contuinuedz()
{
    // The charge comes before resume(), which doubles continuePrice: at a price of 100, 100 coins
    // are taken now and the next continue costs 200.
    if (MoneySystem* money = moneySystem.get())
        money->Money -= continuePrice;
    resume(kCoinContinueSeconds);
}

void BuyGamePlaySystem::Contuinuedx()
{
    resume(kVideoContinueSeconds);
}

void BuyGamePlaySystem::resume(float seconds)
{
    // GameManager::CallLoose returns early while failedOnce is set, so clearing it lets a later
    // loss in this level be handled.
    if (engine::GameObject* object = world().find("GameManager")) {
        if (auto* arbiter = object->getComponent<GameManager>())
            arbiter->failedOnce = false;
    }
    if (TimerSystem* timer = timerSystem.get()) {
        timer->stoptimer = false;
        timer->addTime(seconds);
        timer->clicked = true;
        timer->TimesOver = false;
    }
    own(continuePrice) *= 2;
    setShown(GameOverScreen, false);
    setShown(DisplayMoney, false);
    cancelInvoke();
    // The camera steps back by 1.6 on the first continue only; cameraMoved keeps later ones from
    // adding another 1.6 each.
    if (!cameraMoved && CameraT) {
        CameraT->transform().translate({ 0, 0, -kCameraBack });
        cameraMoved = true;
    }
}
