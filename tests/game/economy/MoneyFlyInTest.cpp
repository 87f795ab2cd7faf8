// The coin reward: a burst scatters, bounces and flies into the counter, where each coin adds one. What the
// player sees is played on the shipped level after a win; the spawner's own geometry on a small board made
// by the scene's own fly-in steps.
#include "support/PlayToWin.h"
#include "support/ShippedGame.h"
#include "support/Succeeded.h"

#include "content/GameScenes.h"
#include "content/MainGamePlayScene.h"
#include "content/RewardFlyIn.h"

#include "game/economy/DestroyCoinsCollided.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts inactive children too. Coins that have reached the counter are deactivated but stay under
// the parent, so an empty result means that nothing has been spawned yet, not that the burst is
// over.
std::vector<engine::GameObject*> flyingItems(engine::World& world)
{
    std::vector<engine::GameObject*> result;
    for (engine::Transform* child : world.find("AllFlyingObjs")->transform().children())
        result.push_back(&child->gameObject());
    return result;
}

// Height is left out because a bouncing coin keeps moving in y after its scatter has fixed x and
// z.
float horizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The shipped level, played by the bot up to the frame its arbiter calls it won (the win panel opens).
class WonLevel : public ::testing::Test {
protected:
    // Order matters: the level is stored before the scene opens, and the balance is read before
    // play, so the tests can measure the payout as a difference. The check for no flying items
    // shows that coins seen later come from the win or from what follows it.
    void SetUp() override
    {
        game.prepareAtLevel(8);
        ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
        coinsAtStart = money().Money;
        ASSERT_TRUE(flyingItems(game.world()).empty());
        ASSERT_TRUE(testing_support::succeeded(testsupport::playToWin(game.runner())));
    }

    // Looks the system up again at each call, so no pointer into a scene is held between steps.
    // The object must exist, since the result is dereferenced unchecked.
    MoneySystem& money() { return *game.find("MoneySystem")->getComponent<MoneySystem>(); }
    // The text the player sees at that path; empty (and a failure) when it is not shown.
    std::string text(const char* path)
    {
        engine::GameObject* shown = game.find(path);
        EXPECT_NE(shown, nullptr) << path << " is not shown";
        // The failed expectation does not stop the test, so the empty string keeps a missing
        // object from being dereferenced. Callers that parse the text have to rule out an empty
        // one first, as std::stoi throws on it.
        return shown ? shown->getComponent<engine::UiText>()->text : std::string();
    }

    testsupport::ShippedGame game;
    float coinsAtStart { 0 };
};

// Follows the payout along a timeline counted from the opening of the panel: no coins at 0.1 s,
// the whole burst at 0.2 s, a partly credited reward at 0.95 s and the full reward at 1.45 s. The
// steps add up, so changing one shifts all the later checks.
TEST_F(WonLevel, TheWinPanelCreditsExactlyTheRewardCoinByCoin)
{
    const std::string rewardText = text("Win/Card/Body/RewardRow/Reward");
    ASSERT_FALSE(rewardText.empty());
    const int reward = std::stoi(rewardText);
    ASSERT_GT(reward, 0);
    // What the card shows adds up to what is paid: the reward now, the bonus on the next level's button.
    EXPECT_EQ(text("NextLevelButton/Price/Amount"), "+" + std::to_string(static_cast<int>(content::kBonusAfterWin)));
    EXPECT_FLOAT_EQ(money().Money, coinsAtStart) << "nothing is paid before the coins arrive";
    game.stepSeconds(0.1);
    EXPECT_TRUE(flyingItems(game.world()).empty()) << "the burst waits 0.15 s after the panel opens";
    game.stepSeconds(0.1);
    EXPECT_EQ(flyingItems(game.world()).size(), static_cast<std::size_t>(reward));
    EXPECT_EQ(text("CoinCounter/PlusHowMuch"), "+ " + std::to_string(reward));

    // Coins arrive over the collect phase, not all at once.
    game.stepSeconds(0.75);
    EXPECT_GE(money().Money, coinsAtStart);
    // The strict bound fails if the whole reward is already in at this moment; the lower bound
    // still accepts that no coin has landed.
    EXPECT_LT(money().Money, coinsAtStart + static_cast<float>(reward));
    game.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(money().Money, coinsAtStart + static_cast<float>(reward));
    for (engine::GameObject* coin : flyingItems(game.world()))
        EXPECT_FALSE(coin->activeSelf());

    // The doubled reward (its video paid with the player's ticket) bursts again from the same spawner and is
    // credited on top.
    const std::string bonus = text("DoubleRewardButton/Price/Bonus");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also rejects an empty text, on which substr(1) would throw. A text of "+40" passes and
    // gives 40.
    ASSERT_EQ(bonus.rfind('+', 0), 0u) << bonus;
    const int doubled = std::stoi(bonus.substr(1));
    ASSERT_NO_FATAL_FAILURE(game.tap("DoubleRewardButton"));
    EXPECT_EQ(text("CoinCounter/PlusHowMuch"), "+ " + std::to_string(doubled));
    game.stepSeconds(1.5);
    // Both payouts are expected on top of the starting balance, so a second burst that replaced
    // the first credit, or paid it again, would fail here.
    EXPECT_FLOAT_EQ(money().Money, coinsAtStart + static_cast<float>(reward + doubled));
}

// The collector is a point in the world while the counter is a rectangle on the screen. The test
// projects the point through the main camera and compares the two there, so moving the camera, the
// point or the counter can break it.
TEST_F(WonLevel, TheCoinsGatherUnderTheCoinCounterOfTheGameplayCamera)
{
    engine::Camera* camera = engine::Camera::main(game.world());
    ASSERT_NE(camera, nullptr);
    engine::GameObject* collector = game.find("CoinCollector");
    ASSERT_NE(collector, nullptr);
    EXPECT_NEAR(glm::length(collector->transform().position() - content::kCoinCounterPoint), 0.0f, 1e-4f);
    const glm::vec3 screen = camera->worldToScreenPoint(collector->transform().position());
    // Positive depth puts the point in front of the camera; a point behind it could also project
    // to x and y inside the counter.
    EXPECT_GT(screen.z, 0);
    const engine::UiLayout counter = engine::uiLayoutOf(*game.find("CoinCounter"));
    EXPECT_TRUE(counter.rect.contains(glm::vec2(screen))) << "the coins gather at " << screen.x << ", " << screen.y << "; the counter spans " << counter.rect.min.x << ", "
        << counter.rect.min.y << " to " << counter.rect.max.x << ", " << counter.rect.max.y;
    const glm::vec2 size = game.world().screenSize();
    const glm::vec3 centre = camera->worldToScreenPoint(game.find("CoinBurstCentre")->transform().position());
    // The burst may be off centre by a tenth of the screen width: on a screen 1000 wide, x may lie
    // from 400 to 600. Its height is not checked.
    EXPECT_NEAR(centre.x, size.x / 2, size.x * 0.1f);
}

// The fly-in as the gameplay scene builds it (collector, panel, spawner), on a board of its own, so a test can
// give the spawner another distance or target.
class FlyInBoard : public ::testing::Test {
protected:
    // Tuning runs last, still inside the world's build step, so it can override the coin count and
    // the collector set just before. The panel is left inactive, and a test starts the burst by
    // activating it.
    void build(int coins, const std::function<void(MoneySpawner&)>& tune = {})
    {
        world.build([&] {
            money = world.createObject("MoneySystem").addComponent<MoneySystem>();
            money->Money = 500;
            auto& collector = content::buildCoinCollector(world, content::kCoinCounterPoint, *money);
            panel = world.createObject("Win");
            panel->setActive(false);
            spawner = content::buildCoinSpawner(world, *panel, collector.gameObject());
            spawner->numberOfCoins = coins;
            if (tune)
                tune(*spawner);
        });
    }
    std::vector<engine::GameObject*> items() { return flyingItems(world); }

    // Members are destroyed in reverse order, so the runner goes before the world it refers to,
    // and the log outlives both.
    engine::CapturingLog log;
    engine::World world;
    engine::HeadlessRunner runner { world };
    engine::Ref<MoneySystem> money;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<MoneySpawner> spawner;
};

// Equal minimum and maximum distances pin the scatter to 2, so the path can be checked with exact
// numbers instead of a range.
TEST_F(FlyInBoard, AFlightScattersBouncesAndEndsAtTheTarget)
{
    engine::Ref<engine::GameObject> plainTarget;
    build(1, [&](MoneySpawner& s) {
        engine::set(s, &MoneySpawner::minDistance, 2);
        engine::set(s, &MoneySpawner::maxDistance, 2);
        // This target is a bare object without the collector's parts, so the coin's resting place
        // can be compared with it at the end.
        plainTarget = world.createObject("Counter");
        plainTarget->transform().setPosition({ -6, 8, 4 });
        engine::set(s, &MoneySpawner::target, plainTarget);
    });
    panel->setActive(true);
    ASSERT_TRUE(runner.stepUntil([&] { return !items().empty(); }, 30));
    engine::GameObject& coin = *items().front();
    glm::vec3 centre = content::kCoinBurstCentre;
    float highest = -100;
    // Scatter and bounce: 0.5 s of frames; the horizontal place is fixed after the scatter.
    for (int frame = 0; frame < 29; ++frame) {
        runner.step();
        glm::vec3 at = coin.transform().position();
        // The first six steps are skipped because the coin is still moving outwards. From the
        // seventh, about 0.12 s at 60 frames a second, its distance must hold at 2.
        if (frame >= 6) {
            EXPECT_NEAR(horizontalDistance(at, centre), 2.0f, 1e-4f) << "frame " << frame;
            highest = std::max(highest, at.y - centre.y);
        }
    }
    // The peak is sampled once a frame and can fall between two samples, hence a range. The lower
    // bound also proves that the coin really left the ground height of the centre.
    EXPECT_GT(highest, 0.4f);
    EXPECT_LT(highest, 0.6f);
    EXPECT_NEAR(coin.transform().position().y, centre.y, 0.06f);
    runner.stepSeconds(0.5);
    glm::vec3 end = coin.transform().position();
    EXPECT_NEAR(glm::length(end - plainTarget->transform().position()), 0.0f, 1e-4f);
}

// Tries the same spawner with and without a foreign collider in the field. A nudge of 0.5 from a
// point at distance 3 can end anywhere from 2.5 to 3.5, depending on its direction, which gives
// the bounds checked below.
TEST_F(FlyInBoard, ATargetPointTouchingAnotherColliderIsNudgedOnceByTheCoinSize)
{
    struct Case {
        const char* name;
        bool blocker;
    };
    const Case cases[] = { { "only the centre's own collider", false }, { "a crate over the field", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w;
        engine::HeadlessRunner r(w);
        MoneySpawner* s = nullptr;
        w.build([&] {
            auto& coins = w.createObject("MoneySystem").addComponent<MoneySystem>();
            auto& collector = content::buildCoinCollector(w, content::kCoinCounterPoint, coins);
            auto& holder = w.createObject("Win");
            s = &content::buildCoinSpawner(w, holder, collector.gameObject());
            // The centre's own collider covers the whole scatter area, so the case without a crate
            // proves that the spawner ignores it: all distances must stay exactly 3.
            s->mainObject->addComponent<engine::BoxCollider>().setSize({ 30, 1, 30 });
            if (c.blocker) {
                auto& crate = w.createObject("Crate");
                crate.transform().setPosition(content::kCoinBurstCentre);
                // The crate reaches 15 units from the centre on each side, so a coin nudged by 0.5
                // still overlaps it. A spawner that kept nudging until the point was free would
                // therefore break the upper bound of 3.5.
                crate.addComponent<engine::BoxCollider>().setSize({ 30, 1, 30 });
            }
            engine::set(*s, &MoneySpawner::minDistance, 3);
            engine::set(*s, &MoneySpawner::maxDistance, 3);
            engine::set(*s, &MoneySpawner::coinSize, 0.5f);
            // The panel is active from the start here, unlike in the fixture's build, so its own
            // burst is given no coins and the loop below spawns them by hand.
            s->numberOfCoins = 0;
        });
        r.step();
        // One coin at a time, removed after its scatter, so no coin is nudged by the coins before it.
        std::vector<float> distances;
        for (int i = 0; i < 20; ++i) {
            s->SpawnCoin();
            r.stepSeconds(0.12);
            auto& children = w.find("AllFlyingObjs")->transform().children();
            // The newest coin is the last child. By 0.12 s its scatter is over, while the flight
            // to the collector has not begun to change the distance.
            distances.push_back(horizontalDistance(children.back()->position(), content::kCoinBurstCentre));
            w.destroy(children.back()->gameObject());
            r.step();
        }
        for (float d : distances) {
            EXPECT_GE(d, 3 - 0.5f - 1e-4f);
            EXPECT_LE(d, 3 + 0.5f + 1e-4f);
        }
        // With the crate, one inexact distance among the twenty is enough, because a sideways
        // nudge may leave a coin almost as far from the centre as before.
        bool allExact = std::all_of(distances.begin(), distances.end(), [](float d) { return std::abs(d - 3) < 1e-4f; });
        EXPECT_EQ(allExact, !c.blocker);
    }
}

// The template's name decides where the count comes from. With numberOfCoins at 10, "coin" with 3
// gives 3 items and "lighting" with 12 gives 12, "diamond" gives one even with 0, and "WinCoin"
// ignores its 3 and gives 10.
TEST_F(FlyInBoard, CountedTemplatesBurstTheirOwnCount)
{
    struct Case {
        const char* templateName;
        int howmuchIget;
        std::size_t expectedItems;
        bool animated;
    };
    const Case cases[] = { { "coin", 3, 3, true }, { "diamond", 0, 1, true }, { "lighting", 12, 12, true }, { "WinCoin", 3, 10, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        engine::World w;
        engine::HeadlessRunner r(w);
        engine::Animation* text = nullptr;
        w.build([&] {
            auto& coins = w.createObject("MoneySystem").addComponent<MoneySystem>();
            auto& collector = content::buildCoinCollector(w, content::kCoinCounterPoint, coins);
            auto& holder = w.createObject("Win");
            auto& s = content::buildCoinSpawner(w, holder, collector.gameObject());
            auto& textObject = w.createObject("CoinText");
            text = &textObject.addComponent<engine::Animation>();
            // The clip lasts a second, so if the burst starts it, it is still playing when checked
            // at 0.2 s.
            text->addClip({ "Pop", { { "", engine::AnimatedProperty::Scale, { { 0, { 1, 1, 1, 0 } }, { 1, { 2, 2, 2, 0 } } } } } });
            // Keeps the original build function and changes just the name, so a difference between
            // the cases cannot come from the items themselves.
            engine::set(s, &MoneySpawner::coinTemplate, engine::Template { c.templateName, s.coinTemplate->build });
            s.numberOfCoins = 10;
            s.howmuchIget = c.howmuchIget;
            engine::set(s, &MoneySpawner::animateCoinTXT, *text);
        });
        r.stepSeconds(0.2);
        EXPECT_EQ(w.find("AllFlyingObjs")->transform().childCount(), c.expectedItems);
        EXPECT_EQ(text->isPlaying(), c.animated);
    }
}

}
