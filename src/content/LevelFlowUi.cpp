#include "LevelFlowUi.h"

#include "PanelLayout.h"
#include "UiBuild.h"

#include "RewardFlyIn.h"
#include "ShopContent.h"
#include "SpringTemplate.h"

#include "game/ads/AdsSystem.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/economy/EnergySystem.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/level/LossTitle.h"
#include "game/level/TimerSystem.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/StatsSystem.h"
#include "game/lives/minusHeart.h"
#include "game/level/SuperPowers.h"
#include "game/level/gameSceneSystem.h"
#include "game/springs/SamePosition.h"

#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/Collider.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFade.h"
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
constexpr float kUnlockNoticeSize = 40;
constexpr float kNoticeSize = 50;

// A rewarded-video control: the reward identifier first, then the watch.
void bindVideo(engine::UiButton& button, const engine::Ref<AdsSystem>& ads, std::string id)
{
    // The reference and the identifier are copied into the listener, because the button outlives
    // this call. The ads are tested at the press, not here, so a control without them is still
    // built and simply does nothing.
    button.addListener([ads, id = std::move(id)] {
        if (!ads)
            return;
        ads->SetID(id);
        ads->StartAdWatch();
    });
}

// Operations are found by name, so the text must match one the target offers. With a null target
// the button is still shown but gets no binding, which lets the builders run with links left
// unset.
void bindOperation(engine::UiButton& button, engine::Component* target, const char* operation)
{
    if (target)
        button.bind(*target, operation);
}

// Returns the object rather than the text, because the boosters switch these notices on and off as
// objects. The wording is fixed when the notice is built.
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

// The parts of one booster that outside systems need: the boosters take the count, the two states,
// the button and the lock, while the shop takes the price text.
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
    // How many are left, on a chip of its own at the button's corner, so it reads whole on any tile.
    auto& chip = uiObject(world, "CountChip", have, { 0.5f, 0.5f }, { 78, -62 }, { 88, 68 });
    image(chip, { 0.08f, 0.09f, 0.2f, 1 }).cornerRadius = 34;
    chip.getComponent<engine::UiImage>()->raycastTarget = false;
    cell.count = sizedText(world, "Count", chip, "0", 46, { 0, 0 }, { 80, 60 });
    auto& none = uiObject(world, (std::string(name) + "None").c_str(), root, { 0.5f, 0.5f }, { 0, 0 }, { 260, 220 });
    engine::UiButton& buy = addButton(world, "Buy", none, "", { 0, 20 }, kOrange, { 240, 170 });
    addIcon(world, "Icon", buy.gameObject(), icon, { -30, 4 }, 110, palette::kPanelLight);
    addIcon(world, "Plus", buy.gameObject(), "plus", { 70, 40 }, 60, palette::kPanelLight);
    bindOperation(buy, shop, buyOperation);
    cell.price = addText(world, "Price", none, "", 44, { 0, -80 });
    none.setActive(false);
    auto& lock = uiObject(world, (std::string(name) + "Lock").c_str(), root, { 0.5f, 0.5f }, { 0, 0 }, { 260, 220 });
    // Over the booster's own parts, which it hides whole until the booster opens.
    lock.getComponent<engine::UiRect>()->overlay = true;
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
    // Outlined: it stands on the backdrop, which a background from the shop may make light.
    levelText.outlineWidth = 3;
    levelText.outlineColor = palette::kTextOutline;
    // The counter stands on a layer of its own over the result panels, so the reward is seen landing on the
    // balance; the layer takes no presses, only what is on it does.
    auto& layer = world.createObject("CoinLayer", canvas);
    layer.addComponent<engine::UiRect>().fillParent();
    auto& layerCanvas = layer.addComponent<engine::Canvas>();
    layerCanvas.setSortOrder(kPanelSortOrder + 1);
    layerCanvas.setTopInset(kBannerInset);
    auto& counter = uiObject(world, "CoinCounter", layer, { 1, 1 }, { -200, -120 }, { 320, 100 });
    auto& counterImage = counter.addComponent<engine::UiImage>();
    counterImage.shape = engine::UiShape::RoundedRectangle;
    counterImage.color = palette::kPanel;
    counterImage.cornerRadius = 50;
    addIcon(world, "CoinIcon", counter, "coin", { -110, 0 }, 76, palette::kCoin);
    engine::UiText& coinsText = addText(world, "Coins", counter, "0", 56, { 40, 0 });
    // The coins that fly in are counted under it ("+ 50").
    sizedText(world, "PlusHowMuch", counter, "", 52, { 40, -100 }, { 240, 70 });
    if (money)
        buildCoinCollector(world, kCoinCounterPoint, *money);
    return { &counter, &levelText, &coinsText };
}

// The extra slot for a video: a round "+1" with the video's mark, standing on the row's seventh place that it
// opens (pinned over it as the level starts), so the row reads as six places and one more to win.
engine::GameObject& extraSlotControl(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    engine::UiButton& plusOne = addButton(world, "PlusOnAD_Button", canvas, "", { 380, -400 }, kOrange, { 100, 100 });
    plusOne.gameObject().getComponent<engine::UiImage>()->cornerRadius = 50;
    sizedText(world, "Label", plusOne.gameObject(), "+1", 42, { 0, 11 }, { 88, 50 });
    auto& mark = uiObject(world, "Video", plusOne.gameObject(), { 0.5f, 0.5f }, { 0, -27 }, { 30, 30 });
    image(mark, { 1, 1, 1, 1 }, engine::UiShape::Sprite).sprite = "play";
    mark.getComponent<engine::UiImage>()->raycastTarget = false;
    if (links.seventhPlace) {
        plusOne.gameObject().getComponent<engine::UiRect>()->position = { 0, 0 };
        engine::set(plusOne.gameObject().addComponent<SamePosition>(), &SamePosition::target, *links.seventhPlace);
    }
    bindVideo(plusOne, links.ads, "PlusOne");
    return plusOne.gameObject();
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
    boosters.plusOne = &extraSlotControl(world, canvas, links);

    // The glove follows the finger while the punch is armed and goes once it has hit.
    boosters.glove = &buildPunchGloveCursor(world, canvas);

    addSoundOnce(world, "UnlockedSomething", "unlock");
    addSoundOnce(world, "KeySoundFx", "click");
    addSoundOnce(world, "TimerSoundFx", "click");
    return boosters;
}

// A booster's unlock notice: over its own tile, above the "NEW" mark, for its moment; then it fades.
engine::GameObject& unlockNotice(engine::World& world, engine::GameObject& bar, const char* name, const char* text, float x)
{
    engine::UiText& notice = sizedText(world, name, bar, text, kUnlockNoticeSize, { x, 200 }, { 290, 56 });
    notice.gameObject().addComponent<engine::UiFade>();
    notice.gameObject().setActive(false);
    return notice.gameObject();
}

// The booster bar's parts for SuperPowers, with the unlock notices over their tiles.
void linkBoosters(engine::World& world, SuperPowers& powers, const BoosterBar& b, engine::GameObject& counter)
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
    engine::set(powers, &SuperPowers::MiniAnnounce1, unlockNotice(world, *b.bar, "MiniAnnounce1", "Punch unlocked!", -300));
    engine::set(powers, &SuperPowers::MiniAnnounce2, unlockNotice(world, *b.bar, "MiniAnnounce2", "Key unlocked!", 0));
    engine::set(powers, &SuperPowers::MiniAnnounce3, unlockNotice(world, *b.bar, "MiniAnnounce3", "Timer unlocked!", 300));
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
        linkBoosters(world, *powers, boosters, *counters.counter);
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
    // What the card shows adds up to what is paid: the reward flies in now, the bonus on the next level's
    // button comes when it is pressed, and the video's amount comes on top of both.
    Panel card = buildPanel(world, "Win", canvas, "Level complete!");
    engine::GameObject& object = *card.backdrop;
    engine::GameObject& reward = bodyRow(world, *card.body, "RewardRow", 130, 20);
    panelIcon(world, reward, "Coin", "coin", 110, palette::kCoin);
    engine::UiText& amount = sizedText(world, "Reward", reward, "", 110, { 0, 0 }, { 300, 130 });
    amount.align = engine::TextAlign::Left;
    bodyText(world, *card.body, "RewardNote", "coins won", 46, 1).color = palette::kCardQuietText;
    engine::UiButton& next = primaryAction(world, *card.actions, "NextLevelButton", "Next level");
    priceTag(world, next, "+" + fmt::format("{}", links.levelSystem ? static_cast<int>(links.levelSystem->howMuchToGiveAfterWin.get()) : 0));
    bindOperation(next, links.levelSystem.get(), "NextLevel");
    // A won level may end with an interstitial, behind the game's gate.
    engine::Ref<AdsSystem> winAds = links.ads;
    next.addListener([winAds] {
        if (AdsSystem* ads = winAds.get())
            ads->OnApplovinShowInterstitialBtn(true);
    });
    engine::UiButton& doubled = secondaryAction(world, *card.actions, "DoubleRewardButton", "Double it", kOrange);
    videoTag(world, doubled);
    engine::UiText& bonus = priceTag(world, doubled);
    bonus.gameObject().setName("Bonus");
    bindVideo(doubled, links.ads, "GetDoubleSumOfMoneyAD");
    // The win has its own sound, played each time the panel opens.
    playOnShow(object, "win");

    MoneySpawner* spawner = nullptr;
    engine::GameObject* collector = world.find("CoinCollector");
    engine::GameObject* plus = world.find("CoinCounter/PlusHowMuch");
    if (collector && plus) {
        spawner = &buildCoinSpawner(world, object, *collector);
        engine::set(*spawner, &MoneySpawner::plusHowMuch, *plus->getComponent<engine::UiText>());
    }
    object.setActive(false);

    if (LevelSystemGamePlay* flow = links.levelSystem.get()) {
        engine::set(*flow, &LevelSystemGamePlay::howmuchgetText, amount);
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

// The ways on from a loss: continue for coins (the primary, with its price on the button) or for a video, and
// quietly, try the level again or leave it.
void buildLossChoices(engine::World& world, engine::GameObject& main, const LevelFlowLinks& links, LossPanels& loss)
{
    engine::UiButton& coins = primaryAction(world, main, "ContinueCoinsButton", "Continue +20 s");
    engine::UiText& price = priceTag(world, coins);
    bindOperation(coins, links.shop.get(), "BuyContinue");
    engine::UiButton& video = secondaryAction(world, main, "ContinueVideoButton", "Continue +15 s", kOrange);
    videoTag(world, video);
    bindVideo(video, links.ads, "RevivePlus15Sec");
    engine::GameObject& quiet = actionRow(world, main, "WaysOut", 110);
    engine::UiButton& again = wayOut(world, quiet, "TryAgainButton", "Try again");
    bindOperation(again, links.stats.get(), "Replay");
    engine::UiButton& leave = wayOut(world, quiet, "LeaveButton", "Leave level");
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

// What the loss puts at stake, one of two: the gems gathered in the level, or, for a player short of hearts,
// the ways to more of them.
void buildLossOffers(engine::World& world, engine::GameObject& body, const LevelFlowLinks& links, LossPanels& loss)
{
    engine::GameObject& gems = panelColumn(world, body, "GemsPanel", 12);
    bodyText(world, gems, "GemsText", "Leave now and these gems are lost:", 46, 1);
    engine::GameObject& count = bodyRow(world, gems, "GemsRow", 90, 16);
    panelIcon(world, count, "Gem", "star", 76, palette::kTicket);
    engine::UiText& gemsCount = sizedText(world, "Gems", count, "0", 64, { 0, 0 }, { 160, 84 });
    gems.setActive(false);
    engine::GameObject& hearts = panelColumn(world, body, "HeartsPanel", 12);
    bodyText(world, hearts, "HeartsText", "Short of hearts? Get more to play on:", 46, 1);
    engine::GameObject& offers = actionRow(world, hearts, "HeartOffers");
    engine::UiButton& freeHeart = secondaryAction(world, offers, "FreeHeartButton", "+1 \u2665", kOrange);
    videoTag(world, freeHeart);
    bindVideo(freeHeart, links.ads, "GetFreeHeartInsideGame");
    engine::UiButton& buyHearts = secondaryAction(world, offers, "BuyHeartsButton", "+5 \u2665", kGreen);
    engine::UiText& heartsPrice = priceTag(world, buyHearts);
    bindOperation(buyHearts, links.shop.get(), "BuyHearts");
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
    Panel card = buildPanel(world, "Failed", canvas, LossTitle::titleFor(false, false));
    engine::GameObject& failed = *card.backdrop;
    // The arbiter shows one of the two titles: the first loss of the level, or the second.
    engine::GameObject& first = card.title->gameObject();
    first.setName("FailedFirstTime");
    engine::UiText& again = sizedText(world, "FailedSecondTime", *card.card, LossTitle::titleFor(false, true), 84, { 0, 0 }, { kCardInner, 120 });
    again.gameObject().transform().setSiblingIndex(1);
    again.gameObject().setActive(false);
    buildLossOffers(world, *card.body, links, loss);
    engine::GameObject& main = panelColumn(world, *card.actions, "MainFailPanel");
    buildLossChoices(world, main, links, loss);
    failed.addComponent<minusHeart>();
    playOnShow(failed, "lose");
    if (links.timer) {
        auto& title = failed.addComponent<LossTitle>();
        engine::set(title, &LossTitle::timerSystem, *links.timer);
        engine::set(title, &LossTitle::firstTime, *card.title);
        engine::set(title, &LossTitle::secondTime, again);
    }
    if (BuyGamePlaySystem* shop = links.shop.get())
        engine::set(*shop, &BuyGamePlaySystem::GameOverScreen, failed);
    loss.failed = failed;
    loss.firstTime = first;
    loss.secondTime = again.gameObject();
    loss.mainFail = main;
    return loss;
}

engine::GameObject& buildMoneyPanel(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links)
{
    Panel panel = buildPanel(world, "MoneyPanel", canvas, "Not enough coins");
    bodyText(world, *panel.body, "Hint", "Win levels to earn more coins.", 48, 1);
    if (MoneySystem* money = links.money.get())
        addBalance(world, *panel.body, *money);
    closesPanel(primaryAction(world, *panel.actions, "CloseButton", "OK"), *panel.backdrop);
    if (BuyGamePlaySystem* shop = links.shop.get())
        engine::set(*shop, &BuyGamePlaySystem::MoneyPanel, *panel.backdrop);
    return *panel.backdrop;
}

// The level's out-of-hearts panel opens when a replay finds too few hearts, over the loss panel the replay was
// pressed on: it offers the two ways to hearts the level sells (each replays the level once it pays) and a way
// back to the loss panel, whose leave control still works.
void fillOutOfHeartsPanel(engine::World& world, engine::GameObject& panel, const LevelFlowLinks& links)
{
    engine::GameObject& body = panel.transform().find("Card/Body")->gameObject();
    engine::GameObject& actions = panel.transform().find("Card/Actions")->gameObject();
    bodyText(world, body, "Hint", "Get hearts to play the level again.", 48, 1);
    engine::UiButton& buy = primaryAction(world, actions, "BuyHeartsInGameButton", "+5 \u2665");
    std::string price;
    if (const BuyGamePlaySystem* shop = links.shop.get())
        price = fmt::format("{}", shop->HeartsPrice.get());
    priceTag(world, buy, price);
    bindOperation(buy, links.shop.get(), "BuyHearts");
    engine::UiButton& video = secondaryAction(world, actions, "FreeHeartInGameButton", "+1 \u2665", kOrange);
    videoTag(world, video);
    bindVideo(video, links.ads, "GetFreeHeartInsideGame");
    closesPanel(wayOut(world, actions, "CloseNoMoreHeartsInGame", "Back"), panel);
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

// Runs the builders in the order they depend on each other: the HUD supplies the collector and the
// counter, and the manager is linked last. Do not also call the single builders on the same
// canvas, or the widgets would exist twice.
ResultPanels buildResultPanels(engine::World& world, engine::GameObject& canvas, GameManager& manager, const LevelFlowLinks& links)
{
    ResultPanels panels;
    buildGameplayHud(world, canvas, links);
    panels.win = buildWinPanel(world, canvas, links);
    panels.loss = buildLossPanels(world, canvas, links);
    panels.moneyPanel = buildMoneyPanel(world, canvas, links);
    // The out-of-hearts panel itself comes from the stats system and is only filled here, so it
    // must exist before this call. Without stats or without the panel, this step is skipped.
    if (StatsSystem* stats = links.stats.get(); stats && stats->NoMoreHearts)
        fillOutOfHeartsPanel(world, *stats->NoMoreHearts, links);
    // Dereferenced without a test; buildGameplayHud above has just created the counter.
    linkResultPanels(manager, panels.win, panels.loss, *world.find("CoinCounter"));
    return panels;
}

// Later siblings are drawn over earlier ones, so the panel raised last ends on top. Call this
// after everything else on the canvas is built, because an object added later would cover these
// panels again.
void raiseLevelPopUps(const ResultPanels& panels, const LevelFlowLinks& links)
{
    // Either panel may be missing, and a null is passed over without affecting the other.
    auto raise = [](engine::GameObject* panel) {
        if (panel)
            panel->transform().setAsLastSibling();
    };
    if (StatsSystem* stats = links.stats.get())
        raise(stats->NoMoreHearts.get());
    // Buying hearts without the coins opens the coins panel over the out-of-hearts one.
    raise(panels.moneyPanel.get());
}

// Gives the centre of the object on the screen. It returns false, leaving the point untouched,
// when the object has no UiRect or when it or one of its parents is inactive, so callers must
// check the result before using the point.
bool screenPointOf(const engine::GameObject& object, glm::vec2& point)
{
    const auto* rect = object.getComponent<engine::UiRect>();
    if (!rect || !object.activeInHierarchy())
        return false;
    point = rect->screenRect().center();
    return true;
}

}
