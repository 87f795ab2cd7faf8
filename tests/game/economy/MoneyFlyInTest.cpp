// The coin reward: a burst scatters, bounces and flies into the counter, where each coin adds one.
#include "content/GameBoard.h"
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
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Runs the coin reward in a headless world and checks where the coins go and what they add to the
// balance. In the fixture, build() creates the balance, the collector, a closed win panel with the
// spawner in it and the label, all in one pass; a test then opens the panel or calls the spawner,
// steps the frames and reads the coins from AllFlyingObjs. The references below are empty until
// build() has run. Tests that need several setups, or the full board, build a world of their own
// and leave the fixture's unused.
class MoneyFlyInTest : public ::testing::Test {
protected:
    // A win panel that holds a spawner, closed until the test opens it, and the collector at the counter.
    void build(int coins, const std::function<void(MoneySpawner&)>& tune = {})
    {
        world.build([&] {
            money = world.createObject("MoneySystem").addComponent<MoneySystem>();
            // A start other than zero shows that rewards are added to the balance: 500 + 50 = 550,
            // then 550 + 100 = 650.
            money->Money = 500;
            auto& collector = content::buildCoinCollector(world, content::kCoinCounterPoint, *money);
            panel = world.createObject("Win");
            // Closed before the spawner is built into it, so that the burst waits for the test to
            // open the panel.
            panel->setActive(false);
            spawner = content::buildCoinSpawner(world, *panel, collector.gameObject());
            spawner->numberOfCoins = coins;
            auto& labelParent = world.createObject("PlusLabel");
            // Hidden at first, so a test can tell that the spawner itself brought the label up.
            labelParent.setActive(false);
            label = world.createObject("PlusText", labelParent).addComponent<engine::UiText>();
            spawner->plusHowMuch = label;
            // Runs last within the build pass, so what it sets replaces the defaults above, such
            // as the collector as target, before any frame is played.
            if (tune)
                tune(*spawner);
        });
    }

    std::vector<engine::GameObject*> items() const
    {
        // The pointers are copied into a list of their own, so a caller can go through it while
        // the container changes. The container has to exist by then, as the result of find is
        // dereferenced unchecked.
        std::vector<engine::GameObject*> result;
        for (engine::Transform* child : world.find("AllFlyingObjs")->transform().children())
            result.push_back(&child->gameObject());
        return result;
    }

    // Height is left out so that a bounce does not change the result: points 3 apart in x and 4
    // apart in z are 5 apart at whatever heights.
    static float horizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    // Declared before the world, hence constructed before it and destroyed after it.
    engine::CapturingLog log;
    engine::World world;
    engine::HeadlessRunner runner { world };
    engine::Ref<MoneySystem> money;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<MoneySpawner> spawner;
    engine::Ref<engine::UiText> label;
};

TEST_F(MoneyFlyInTest, OpeningThePanelCreditsExactlyTheRewardCoinByCoin)
{
    build(50);
    // Ten frames with the panel closed show that time alone does not start the burst.
    runner.step(10);
    EXPECT_TRUE(items().empty());
    panel->setActive(true);
    runner.stepSeconds(0.1);
    EXPECT_TRUE(items().empty()) << "the burst waits 0.15 s after the panel opens";
    // Together with the step before, 0.2 s have passed, which is beyond the 0.15 s wait.
    runner.stepSeconds(0.1);
    EXPECT_EQ(items().size(), 50u);
    EXPECT_EQ(label->text, "+ 50");
    EXPECT_TRUE(label->transform().parent()->gameObject().activeSelf());

    // Coins arrive over the collect phase, not all at once.
    runner.stepSeconds(0.75);
    // About 0.95 s after the opening the bounds leave the number of landed coins open: anything
    // from none to 49 of the 50 passes, but not the full reward.
    EXPECT_GE(money->Money, 500);
    EXPECT_LT(money->Money, 550);
    runner.stepSeconds(0.5);
    // The exact sum shows that no coin is lost and none is counted twice.
    EXPECT_FLOAT_EQ(money->Money, 550);
    for (engine::GameObject* coin : items())
        EXPECT_FALSE(coin->activeSelf());

    // The doubled reward spawns again from the same spawner and is credited on top.
    spawner->numberOfCoins = 100;
    // Called directly, with no panel to open; the label has to show the new amount before another
    // frame runs.
    spawner->SpawnCoinsForAnythingElse();
    EXPECT_EQ(label->text, "+ 100");
    runner.stepSeconds(1.5);
    EXPECT_FLOAT_EQ(money->Money, 650);
}

TEST_F(MoneyFlyInTest, AFlightScattersBouncesAndEndsAtTheTarget)
{
    engine::Ref<engine::GameObject> plainTarget;
    build(1, [&](MoneySpawner& s) {
        // Equal bounds fix the scatter radius at 2 and leave only the direction open, so the
        // distance can be checked exactly.
        s.minDistance = s.maxDistance = 2;
        plainTarget = world.createObject("Counter");
        plainTarget->transform().setPosition({ -6, 8, 4 });
        // A bare object takes the place of the collector, so the coin's resting place can be
        // measured when the flight is over.
        s.target = plainTarget;
    });
    panel->setActive(true);
    // Stopping at the first frame that has a coin gives the frame numbers below a fixed start. The
    // assertion also guards front(), which must not be called on an empty list.
    ASSERT_TRUE(runner.stepUntil([&] { return !items().empty(); }, 30));
    engine::GameObject& coin = *items().front();
    glm::vec3 centre = content::kCoinBurstCentre;
    // Far below the heights expected here, so the first sample replaces it.
    float highest = -100;
    // Scatter and bounce: 0.5 s of frames; the horizontal place is fixed after the scatter.
    for (int frame = 0; frame < 29; ++frame) {
        runner.step();
        glm::vec3 at = coin.transform().position();
        // During the first six frames the coin may still be on its way outward, so the radius is
        // checked from frame 6 on.
        if (frame >= 6) {
            EXPECT_NEAR(horizontalDistance(at, centre), 2.0f, 1e-4f) << "frame " << frame;
            highest = std::max(highest, at.y - centre.y);
        }
    }
    // The peak is bounded on both sides: a coin that only slides fails the lower limit, one thrown
    // too high fails the upper.
    EXPECT_GT(highest, 0.4f);
    EXPECT_LT(highest, 0.6f);
    // After 29 frames the bounce has to be back near its starting height, before the flight to the
    // target sets in.
    EXPECT_NEAR(coin.transform().position().y, centre.y, 0.06f);
    // Enough further time for the whole flight, so the coin must now sit on the target and not
    // just near it.
    runner.stepSeconds(0.5);
    glm::vec3 end = coin.transform().position();
    EXPECT_NEAR(glm::length(end - plainTarget->transform().position()), 0.0f, 1e-4f);
}

TEST_F(MoneyFlyInTest, ATargetPointTouchingAnotherColliderIsNudgedOnceByTheCoinSize)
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
            auto& centre = w.createObject("Centre");
            centre.transform().setPosition({ 0, 0, 0 });
            // The box reaches 15 units each way from the centre, so a point 3 units away lies over
            // it in whatever direction the coin scatters. The crate has the same size for the same
            // reason.
            centre.addComponent<engine::BoxCollider>().setSize({ 30, 1, 30 });
            if (c.blocker) {
                auto& crate = w.createObject("Crate");
                crate.addComponent<engine::BoxCollider>().setSize({ 30, 1, 30 });
            }
            w.createObject("AllFlyingObjs");
            s = &w.createObject("Spawner").addComponent<MoneySpawner>();
            s->coinTemplate = content::makeCoinTemplate();
            s->mainObject = centre;
            s->minDistance = s->maxDistance = 3;
            s->coinSize = 0.5f;
            // With a count of zero the spawner's own burst adds no coins, which leaves those the
            // loop asks for.
            s->numberOfCoins = 0;
        });
        r.step();
        // One coin at a time, removed after its scatter, so no coin is nudged by the coins before it.
        std::vector<float> distances;
        for (int i = 0; i < 20; ++i) {
            s->SpawnCoin();
            // Long enough for the scatter to end; from then on the horizontal place is fixed and
            // can be measured.
            r.stepSeconds(0.12);
            auto& children = w.find("AllFlyingObjs")->transform().children();
            // The newest child is the coin just spawned.
            distances.push_back(horizontalDistance(children.back()->position(), { 0, 0, 0 }));
            w.destroy(children.back()->gameObject());
            // A frame passes so that the destroyed coin and its collider are gone before the next
            // one picks its point.
            r.step();
        }
        for (float d : distances) {
            // One nudge of 0.5 can change a distance of 3 by at most 0.5, so 2.5 to 3.5 is
            // allowed; a second nudge could leave that range.
            EXPECT_GE(d, 3 - 0.5f - 1e-4f);
            EXPECT_LE(d, 3 + 0.5f + 1e-4f);
        }
        // A nudge may happen to keep the distance, so with the crate one deviating coin out of
        // twenty is enough, while without it all twenty must be exact.
        bool allExact = std::all_of(distances.begin(), distances.end(), [](float d) { return std::abs(d - 3) < 1e-4f; });
        EXPECT_EQ(allExact, !c.blocker);
    }
}

TEST_F(MoneyFlyInTest, CountedTemplatesBurstTheirOwnCount)
{
    struct Case {
        const char* templateName;
        int howmuchIget;
        std::size_t expectedItems;
        bool animated;
    };
    // The template's name selects the rule. The first three take their count from howmuchIget,
    // with at least one item when it is 0, and play the text; WinCoin ignores the 3, yields 10 and
    // leaves the text still.
    const Case cases[] = { { "coin", 3, 3, true }, { "diamond", 0, 1, true }, { "lighting", 12, 12, true }, { "WinCoin", 3, 10, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        engine::World w;
        engine::HeadlessRunner r(w);
        engine::Animation* text = nullptr;
        w.build([&] {
            auto& centre = w.createObject("Centre");
            w.createObject("AllFlyingObjs");
            auto& textObject = w.createObject("CoinText");
            text = &textObject.addComponent<engine::Animation>();
            // The animation needs a clip to play, and this one lasts a second, so it is still
            // running when the check comes at 0.2 s.
            text->addClip({ "Pop", { { "", engine::AnimatedProperty::Scale, { { 0, { 1, 1, 1, 0 } }, { 1, { 2, 2, 2, 0 } } } } } });
            auto& s = w.createObject("Spawner").addComponent<MoneySpawner>();
            s.coinTemplate = content::makeCoinTemplate();
            s.coinTemplate.name = c.templateName;
            s.mainObject = centre;
            s.howmuchIget = c.howmuchIget;
            s.animateCoinTXT = *text;
        });
        r.stepSeconds(0.2);
        EXPECT_EQ(w.find("AllFlyingObjs")->transform().childCount(), c.expectedItems);
        EXPECT_EQ(text->isPlaying(), c.animated);
    }
}

TEST_F(MoneyFlyInTest, TheCounterPointLiesUnderTheCoinCounterOfTheGameplayCamera)
{
    engine::World w;
    w.build([&] { content::buildBoard(w); });
    engine::Camera* camera = engine::Camera::main(w);
    // Asserted, because the next line dereferences the camera.
    ASSERT_NE(camera, nullptr);
    glm::vec3 screen = camera->worldToScreenPoint(content::kCoinCounterPoint);
    glm::vec2 size = w.screenSize();
    // A point behind the camera can still project to plausible x and y values, so the depth is
    // checked first.
    EXPECT_GT(screen.z, 0);
    // The counter's area is the right 40 percent of the width and, below, the last quarter of the
    // height: on a 1000 wide screen x must lie between 600 and 1000.
    EXPECT_GT(screen.x, size.x * 0.6f);
    EXPECT_LT(screen.x, size.x);
    EXPECT_GT(screen.y, size.y * 0.75f);
    EXPECT_LT(screen.y, size.y);
    glm::vec3 centre = camera->worldToScreenPoint(content::kCoinBurstCentre);
    // The burst may be off the middle by a tenth of the width, so 400 to 600 on a 1000 wide
    // screen.
    EXPECT_NEAR(centre.x, size.x / 2, size.x * 0.1f);
}

}
