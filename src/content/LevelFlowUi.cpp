#include "LevelFlowUi.h"

#include "UiBuild.h"

#include "RewardFlyIn.h"

#include "game/ads/AdsSystem.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/economy/EnergySystem.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/StatsSystem.h"
#include "game/lives/minusHeart.h"
#include "game/level/SuperPowers.h"
#include "game/level/gameSceneSystem.h"

#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/Collider.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTransition.h"

#include <fmt/format.h>
#include <string>

namespace content {

namespace {

constexpr glm::vec4 kGreen = kButtonGreen;
constexpr glm::vec4 kBlue = palette::kButtonQuiet;
constexpr glm::vec4 kOrange = palette::kButtonAccent;
constexpr glm::vec4 kGrey { 0.42f, 0.42f, 0.52f, 1 };
constexpr glm::vec4 kDim = palette::kScrim;
// Unlock notices, from the canvas centre in reference pixels: the first under the level label, the others
// below it, all above the board's far rim.
// The unlock notices stack in the left half of the band between the level label and the board's far rim: the
// centre of the band holds the "HARD LEVEL" badge and its right half the hint book's note.
constexpr glm::vec2 kNoticeFirst { -285, 588 };
constexpr float kNoticeStep = 46;
constexpr float kUnlockNoticeSize = 40;
constexpr float kNoticeSize = 50;

// A rewarded-video control: the reward identifier first, then the watch.
void bindVideo(engine::UiButton& button, const engine::Ref<AdsSystem>& ads, std::string id)
{
    button.addListener([ads, id = std::move(id)] {
        if (!ads)
            return;
        ads->SetID(id);
        ads->StartAdWatch();
    });
}

void bindOperation(engine::UiButton& button, engine::Component* target, const char* operation)
{
    if (target)
        button.bind(*target, operation);
}

engine::GameObject& hiddenText(engine::World& world, const char* name, engine::GameObject& parent, const std::string& text, glm::vec2 at,
    float size = kNoticeSize)
{
    engine::UiText& label = addText(world, name, parent, text, size, at);
    label.gameObject().setActive(false);
    return label.gameObject();
}

// A sound of the standard set on `object`, played whenever the object is shown.
void playOnShow(engine::GameObject& object, const char* clip)
{
    auto& source = object.addComponent<engine::AudioSource>();
    source.setClip(engine::AudioSynth::standardClip(clip));
    source.setPlayOnAwake(true);
}

// The board may have made the sound already; one source per name.
void addSoundOnce(engine::World& world, const char* name, const char* clip)
{
    if (!world.find(name))
        addSound(world, name, clip);
}

struct BoosterCell {
    engine::Ref<engine::GameObject> have;
    engine::Ref<engine::GameObject> none;
    engine::Ref<engine::UiButton> use;
    engine::Ref<engine::UiText> count;
    engine::Ref<engine::UiText> price;
    engine::Ref<engine::GameObject> lock;
};

// One booster of the bar: the use button with its count while the player has some, the buy button with its
// price when none are left, and the lock overlay until the booster unlocks.
BoosterCell boosterCell(engine::World& world, engine::GameObject& bar, const char* name, const char* icon, float x, engine::Component* superPowers,
    const char* useOperation, engine::Component* shop, const char* buyOperation)
{
    BoosterCell cell;
    auto& root = uiObject(world, name, bar, { 0.5f, 0.5f }, { x, 0 }, { 260, 220 });
    auto& have = uiObject(world, (std::string(name) + "Have").c_str(), root, { 0.5f, 0.5f }, { 0, 0 }, { 260, 220 });
    engine::UiButton& use = addButton(world, "Use", have, "", { 0, 20 }, kBlue, { 240, 170 });
    addIcon(world, "Icon", use.gameObject(), icon, { 0, 4 }, 120, palette::kPanelLight);
    bindOperation(use, superPowers, useOperation);
    cell.count = addText(world, "Count", have, "0", 48, { 80, -80 });
    auto& none = uiObject(world, (std::string(name) + "None").c_str(), root, { 0.5f, 0.5f }, { 0, 0 }, { 260, 220 });
    engine::UiButton& buy = addButton(world, "Buy", none, "", { 0, 20 }, kOrange, { 240, 170 });
    addIcon(world, "Icon", buy.gameObject(), icon, { -30, 4 }, 110, palette::kPanelLight);
    addIcon(world, "Plus", buy.gameObject(), "plus", { 70, 40 }, 60, palette::kPanelLight);
    bindOperation(buy, shop, buyOperation);
    cell.price = addText(world, "Price", none, "", 44, { 0, -80 });
    none.setActive(false);
    auto& lock = uiObject(world, (std::string(name) + "Lock").c_str(), root, { 0.5f, 0.5f }, { 0, 0 }, { 260, 220 });
    auto& lockImage = lock.addComponent<engine::UiImage>();
    lockImage.shape = engine::UiShape::RoundedRectangle;
    lockImage.color = kGrey;
    addIcon(world, "LockIcon", lock, "lock", { 0, 20 }, 110, palette::kPanelLight);
    addText(world, "Locked", lock, "Locked", 40, { 0, -75 });
    cell.have = have;
    cell.none = none;
    cell.use = use;
    cell.lock = lock;
    return cell;
}

struct HudCounters {
    engine::GameObject* counter;
    engine::UiText* levelText;
    engine::UiText* coinsText;
};

// The level label under the timer (the top-left corner belongs to the hearts) and the coin counter, with the
// collector the reward coins fly into, in the world beneath the counter's corner.
HudCounters buildHudCounters(engine::World& world, engine::GameObject& canvas, MoneySystem* money)
{
    auto& level = uiObject(world, "LevelLabel", canvas, { 0.5f, 1 }, { 0, -250 }, { 600, 90 });
    auto& levelText = level.addComponent<engine::UiText>();
    levelText.fontSize = 60;
    auto& counter = uiObject(world, "CoinCounter", canvas, { 1, 1 }, { -200, -120 }, { 320, 100 });
    auto& counterImage = counter.addComponent<engine::UiImage>();
    counterImage.shape = engine::UiShape::RoundedRectangle;
    counterImage.color = palette::kPanel;
    counterImage.cornerRadius = 50;
    addIcon(world, "CoinIcon", counter, "coin", { -110, 0 }, 76, palette::kCoin);
    engine::UiText& coinsText = addText(world, "Coins", counter, "0", 56, { 40, 0 });
    if (money)
        buildCoinCollector(world, kCoinCounterPoint, *money);
    return { &counter, &levelText, &coinsText };
}

struct BoosterBar {
    engine::GameObject* bar;
    BoosterCell punch;
    BoosterCell key;
    BoosterCell watch;
    engine::GameObject* plusOne;
    engine::GameObject* glove;
};

// The three boosters at the foot of the screen, the extra-slot video control and the punch's glove cursor.
BoosterBar buildBoosterBar(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    auto& bar = uiObject(world, "SkillsBar", canvas, { 0.5f, 0 }, { 0, 170 }, { 900, 240 });
    // The boosters pop up into place when the level opens them, rather than appearing at once.
    bar.addComponent<engine::UiTransition>();
    bar.setActive(false);
    SuperPowers* powers = links.superPowers.get();
    BuyGamePlaySystem* shop = links.shop.get();
    BoosterBar boosters { &bar, {}, {}, {}, nullptr, nullptr };
    boosters.punch = boosterCell(world, bar, "Punch", "glove", -300, powers, "StartToPunch", shop, "BuyPunchPack");
    boosters.key = boosterCell(world, bar, "Key", "key", 0, powers, "OpenPlusOnePlace", shop, "BuyKeyPack");
    boosters.watch = boosterCell(world, bar, "Timer", "clock", 300, powers, "OpenWatchPlus", shop, "BuyWatchPack");
    engine::UiButton& plusOne = addButton(world, "PlusOnAD_Button", canvas, "+1 slot (video)", { 280, -560 }, kOrange, { 480, 120 });
    bindVideo(plusOne, links.ads, "PlusOne");
    boosters.plusOne = &plusOne.gameObject();

    auto& glove = uiObject(world, "PunchPng", canvas, { 0.5f, 0.5f }, { 0, 300 }, { 160, 160 });
    auto& gloveImage = glove.addComponent<engine::UiImage>();
    gloveImage.shape = engine::UiShape::Sprite;
    gloveImage.sprite = "glove";
    gloveImage.raycastTarget = false;
    glove.setActive(false);
    boosters.glove = &glove;

    addSoundOnce(world, "UnlockedSomething", "unlock");
    addSoundOnce(world, "KeySoundFx", "click");
    addSoundOnce(world, "TimerSoundFx", "click");
    return boosters;
}

// The booster bar's parts for SuperPowers, and the unlock notices, which stand in the band between the level
// label and the board's far rim, where no spring stands.
void linkBoosters(engine::World& world, engine::GameObject& canvas, SuperPowers& powers, const BoosterBar& b, engine::GameObject& counter)
{
    engine::set(powers, &SuperPowers::textsOfPowerPunchCount, { b.punch.count });
    engine::set(powers, &SuperPowers::textsOfKeysCount, { b.key.count });
    engine::set(powers, &SuperPowers::textsOfWatchCount, { b.watch.count });
    engine::set(powers, &SuperPowers::IhavePunchs, b.punch.have);
    engine::set(powers, &SuperPowers::NoPunchLeft, b.punch.none);
    engine::set(powers, &SuperPowers::IhaveKeys, b.key.have);
    engine::set(powers, &SuperPowers::NoKeysLeft, b.key.none);
    engine::set(powers, &SuperPowers::IhaveWatchs, b.watch.have);
    engine::set(powers, &SuperPowers::NoWatchsLeft, b.watch.none);
    engine::set(powers, &SuperPowers::PunchButton, b.punch.use);
    engine::set(powers, &SuperPowers::KeyButton, b.key.use);
    engine::set(powers, &SuperPowers::PunchPng, *b.glove);
    engine::set(powers, &SuperPowers::Locks, { b.punch.lock, b.key.lock, b.watch.lock });
    engine::set(powers, &SuperPowers::SkillsBar, *b.bar);
    engine::set(powers, &SuperPowers::PlusOnAD_Button, *b.plusOne);
    engine::set(powers, &SuperPowers::MoneyStats, counter);
    const glm::vec2 step { 0, kNoticeStep };
    engine::set(powers, &SuperPowers::MiniAnnounce1, hiddenText(world, "MiniAnnounce1", canvas, "Punch unlocked!", kNoticeFirst, kUnlockNoticeSize));
    engine::set(powers, &SuperPowers::MiniAnnounce2, hiddenText(world, "MiniAnnounce2", canvas, "Key unlocked!", kNoticeFirst - step, kUnlockNoticeSize));
    engine::set(powers, &SuperPowers::MiniAnnounce3, hiddenText(world, "MiniAnnounce3", canvas, "Timer unlocked!", kNoticeFirst - 2.0f * step, kUnlockNoticeSize));
    engine::set(powers, &SuperPowers::UnlockedPunch, hiddenText(world, "UnlockedPunch", *b.bar, "NEW", { -300, 130 }));
    engine::set(powers, &SuperPowers::UnlockedKey, hiddenText(world, "UnlockedKey", *b.bar, "NEW", { 0, 130 }));
    engine::set(powers, &SuperPowers::UnlockedTimer, hiddenText(world, "UnlockedTimer", *b.bar, "NEW", { 300, 130 }));
}

}

void buildGameplayHud(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    const HudCounters counters = buildHudCounters(world, canvas, links.money.get());
    const BoosterBar boosters = buildBoosterBar(world, canvas, links);
    if (SuperPowers* powers = links.superPowers.get())
        linkBoosters(world, canvas, *powers, boosters, *counters.counter);
    if (BuyGamePlaySystem* shop = links.shop.get()) {
        engine::set(*shop, &BuyGamePlaySystem::PunchPrice_text, boosters.punch.price);
        engine::set(*shop, &BuyGamePlaySystem::KeyPackPrice_text, boosters.key.price);
        engine::set(*shop, &BuyGamePlaySystem::WatchPrice_text, boosters.watch.price);
        engine::set(*shop, &BuyGamePlaySystem::DisplayMoney, *counters.counter);
    }
    if (LevelSystemGamePlay* flow = links.levelSystem.get())
        engine::set(*flow, &LevelSystemGamePlay::LevelTextMainScreen, *counters.levelText);
    if (MoneySystem* money = links.money.get())
        engine::set(*money, &MoneySystem::money_Text, *counters.coinsText);
}

WinPanel buildWinPanel(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    WinPanel win;
    auto& object = addPanel(world, "Win", canvas, kDim);
    addText(world, "Title", object, "Level complete!", 110, { 0, 420 });
    engine::UiText& reward = addText(world, "Reward", object, "", 90, { 0, 220 });
    engine::UiButton& next = addButton(world, "NextLevelButton", object, "Next level", { 0, -120 });
    bindOperation(next, links.levelSystem.get(), "NextLevel");
    // A won level may end with an interstitial, behind the game's gate.
    engine::Ref<AdsSystem> winAds = links.ads;
    next.addListener([winAds] {
        if (AdsSystem* ads = winAds.get())
            ads->OnApplovinShowInterstitialBtn(true);
    });
    engine::UiButton& doubled = addButton(world, "DoubleRewardButton", object, "Double it (video)", { 0, -320 }, kOrange);
    engine::UiText& bonus = addText(world, "Bonus", doubled.gameObject(), "", 44, { 0, -100 });
    bindVideo(doubled, links.ads, "GetDoubleSumOfMoneyAD");
    engine::UiText& plus = addText(world, "PlusHowMuch", object, "", 72, { 0, 80 });
    // The win has its own sound, played each time the panel opens.
    playOnShow(object, "win");

    MoneySpawner* spawner = nullptr;
    if (engine::GameObject* collector = world.find("CoinCollector")) {
        spawner = &buildCoinSpawner(world, object, *collector);
        engine::set(*spawner, &MoneySpawner::plusHowMuch, plus);
    }
    object.setActive(false);

    if (LevelSystemGamePlay* flow = links.levelSystem.get()) {
        engine::set(*flow, &LevelSystemGamePlay::howmuchgetText, reward);
        engine::set(*flow, &LevelSystemGamePlay::howmuchgetReward, bonus);
        engine::set(*flow, &LevelSystemGamePlay::moneyADButton, doubled.gameObject());
        engine::set(*flow, &LevelSystemGamePlay::moneySpawner, spawner);
    }
    win.panel = object;
    win.nextLevel = next;
    win.doubleReward = doubled;
    win.coins = spawner;
    return win;
}

namespace {

// The ways on from a loss: a continue for coins or for a video, another try, or leaving the level (through the
// leave control's confirmation when the scene has one).
void buildLossChoices(engine::World& world, engine::GameObject& main, const LevelFlowLinks& links, LossPanels& loss)
{
    engine::UiButton& coins = addButton(world, "ContinueCoinsButton", main, "Continue +20 s", { 0, 200 });
    engine::UiText& price = addText(world, "Price", coins.gameObject(), "", 44, { 0, -100 });
    bindOperation(coins, links.shop.get(), "BuyContinue");
    engine::UiButton& video = addButton(world, "ContinueVideoButton", main, "Continue +15 s (video)", { 0, -20 }, kOrange);
    bindVideo(video, links.ads, "RevivePlus15Sec");
    engine::UiButton& again = addButton(world, "TryAgainButton", main, "Try again", { 0, -240 }, kBlue);
    bindOperation(again, links.stats.get(), "Replay");
    engine::UiButton& leave = addButton(world, "LeaveButton", main, "Leave level", { 0, -460 }, kGrey);
    if (links.hearts)
        bindOperation(leave, links.hearts.get(), "SurenderObj");
    else
        bindOperation(leave, links.sceneSystem.get(), "BackMainMenu");
    if (BuyGamePlaySystem* shop = links.shop.get())
        engine::set(*shop, &BuyGamePlaySystem::continuePrice_text, price);
    loss.continueForCoins = coins;
    loss.continueForVideo = video;
    loss.tryAgain = again;
    loss.leave = leave;
}

// The offer under the buttons: gems about to be lost, or a heart to take.
void buildLossOffers(engine::World& world, engine::GameObject& failed, const LevelFlowLinks& links, LossPanels& loss)
{
    auto& gems = world.createObject("GemsPanel", failed);
    auto& gemsLabel = uiObject(world, "GemsText", gems, { 0.5f, 0.5f }, { 0, -680 }, { 900, 90 });
    gemsLabel.addComponent<engine::UiText>().text = "Leave now and your gems are lost";
    engine::UiText& gemsCount = addText(world, "Gems", gems, "0", 56, { 0, -760 });
    gems.setActive(false);
    auto& hearts = world.createObject("HeartsPanel", failed);
    engine::UiButton& freeHeart = addButton(world, "FreeHeartButton", hearts, "Free heart (video)", { -280, -700 }, kOrange, { 480, 130 });
    bindVideo(freeHeart, links.ads, "GetFreeHeartInsideGame");
    engine::UiButton& buyHearts = addButton(world, "BuyHeartsButton", hearts, "5 hearts", { 280, -700 }, kGreen, { 480, 130 });
    bindOperation(buyHearts, links.shop.get(), "BuyHearts");
    engine::UiText& heartsPrice = addText(world, "Price", buyHearts.gameObject(), "", 40, { 0, -90 });
    hearts.setActive(false);
    if (BuyGamePlaySystem* shop = links.shop.get())
        engine::set(*shop, &BuyGamePlaySystem::HeartsPrice_text, heartsPrice);
    if (EnergySystem* energy = links.energy.get()) {
        engine::set(*energy, &EnergySystem::GemsPanel, gems);
        engine::set(*energy, &EnergySystem::HeartsPanel, hearts);
        engine::set(*energy, &EnergySystem::howmuch, gemsCount);
    }
    loss.gems = gems;
    loss.hearts = hearts;
    loss.gemsCount = gemsCount;
}

}

LossPanels buildLossPanels(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    LossPanels loss;
    auto& failed = addPanel(world, "Failed", canvas, kDim);
    auto& first = world.createObject("FailedFirstTime", failed);
    addText(world, "Title", first, "Out of room!", 110, { 0, 500 });
    auto& second = world.createObject("FailedSecondTime", failed);
    addText(world, "Title", second, "Failed again", 110, { 0, 500 });
    second.setActive(false);
    auto& main = world.createObject("MainFailPanel", failed);
    buildLossChoices(world, main, links, loss);
    failed.addComponent<minusHeart>();
    playOnShow(failed, "lose");
    buildLossOffers(world, failed, links, loss);
    failed.setActive(false);
    if (BuyGamePlaySystem* shop = links.shop.get())
        engine::set(*shop, &BuyGamePlaySystem::GameOverScreen, failed);
    loss.failed = failed;
    loss.firstTime = first;
    loss.secondTime = second;
    loss.mainFail = main;
    return loss;
}

engine::GameObject& buildMoneyPanel(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    auto& object = addPanel(world, "MoneyPanel", canvas, kDim);
    addText(world, "Title", object, "Not enough coins", 96, { 0, 200 });
    engine::UiButton& close = addButton(world, "CloseButton", object, "OK", { 0, -100 });
    engine::Ref<engine::UiTransition> transition(object.getComponent<engine::UiTransition>());
    close.addListener([transition] {
        if (transition)
            transition->hide();
    });
    object.setActive(false);
    if (BuyGamePlaySystem* shop = links.shop.get())
        engine::set(*shop, &BuyGamePlaySystem::MoneyPanel, object);
    return object;
}

// The level's out-of-hearts panel opens when a replay finds too few hearts, over the loss panel the replay was
// pressed on: it offers the two ways to hearts the level sells (each replays the level once it pays) and a way
// back to the loss panel, whose leave control still works.
void fillOutOfHeartsPanel(engine::World& world, engine::GameObject& panel, const LevelFlowLinks& links)
{
    addText(world, "Hint", panel, "Get hearts to play again", 56, { 0, 230 });
    engine::UiButton& video = addButton(world, "FreeHeartInGameButton", panel, "Free heart (video)", { 0, 20 }, kOrange);
    bindVideo(video, links.ads, "GetFreeHeartInsideGame");
    std::string pack = "5 hearts";
    if (const BuyGamePlaySystem* shop = links.shop.get())
        pack += ": " + fmt::format("{}", shop->HeartsPrice) + " coins";
    engine::UiButton& buy = addButton(world, "BuyHeartsInGameButton", panel, pack, { 0, -200 }, kGreen);
    bindOperation(buy, links.shop.get(), "BuyHearts");
    engine::UiButton& close = addButton(world, "CloseNoMoreHeartsInGame", panel, "Back", { 0, -420 }, kGrey);
    engine::Ref<engine::GameObject> target(panel);
    close.addListener([target] {
        if (!target)
            return;
        if (auto* transition = target->getComponent<engine::UiTransition>())
            transition->hide();
        else
            target->setActive(false);
    });
}

void linkResultPanels(GameManager& manager, const WinPanel& win, const LossPanels& loss, engine::GameObject& coinCounter)
{
    engine::set(manager, &GameManager::Win, win.panel);
    engine::set(manager, &GameManager::Failed, loss.failed);
    engine::set(manager, &GameManager::FailedFirstTime, loss.firstTime);
    engine::set(manager, &GameManager::FailedSecondTime, loss.secondTime);
    engine::set(manager, &GameManager::MainFailPanel, loss.mainFail);
    engine::set(manager, &GameManager::GemsPanel, loss.gems);
    engine::set(manager, &GameManager::Money, coinCounter);
}

ResultPanels buildResultPanels(engine::World& world, engine::GameObject& canvas, GameManager& manager, const LevelFlowLinks& links)
{
    ResultPanels panels;
    buildGameplayHud(world, canvas, links);
    panels.win = buildWinPanel(world, canvas, links);
    panels.loss = buildLossPanels(world, canvas, links);
    panels.moneyPanel = buildMoneyPanel(world, canvas, links);
    if (StatsSystem* stats = links.stats.get(); stats && stats->NoMoreHearts)
        fillOutOfHeartsPanel(world, *stats->NoMoreHearts, links);
    linkResultPanels(manager, panels.win, panels.loss, *world.find("CoinCounter"));
    return panels;
}

void raiseLevelPopUps(const ResultPanels& panels, const LevelFlowLinks& links)
{
    auto raise = [](engine::GameObject* panel) {
        if (panel)
            panel->transform().setAsLastSibling();
    };
    if (StatsSystem* stats = links.stats.get())
        raise(stats->NoMoreHearts.get());
    // Buying hearts without the coins opens the coins panel over the out-of-hearts one.
    raise(panels.moneyPanel.get());
}

bool screenPointOf(const engine::GameObject& object, glm::vec2& point)
{
    const auto* rect = object.getComponent<engine::UiRect>();
    if (!rect || !object.activeInHierarchy())
        return false;
    point = rect->screenRect().center();
    return true;
}

}
