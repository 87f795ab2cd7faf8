// The counters of a scene show the player's stored values on the very frame the scene arrives: a picture taken
// then (before any component's first frame) must not show a blank heart count, 00:00 or 0 coins, and the first
// frame must not change what they show.
#include "content/GameScenes.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Expected {
    const char* path;
    // Empty: only that the text is set when the scene arrives and stays so through the first frame.
    std::string text;
};

struct HudCase {
    const char* name;
    const char* scene;
    int level;
    std::vector<Expected> counters;
};

std::string textAt(engine::World& world, const char* path)
{
    engine::GameObject* object = world.find(path);
    if (!object)
        return "<no object " + std::string(path) + ">";
    auto* text = object->getComponent<engine::UiText>();
    return text ? text->text : "<no text on " + std::string(path) + ">";
}

class HudFirstFrame : public ::testing::TestWithParam<HudCase> { };

}

TEST_P(HudFirstFrame, CountersShowStoredValuesWhenTheSceneArrives)
{
    const HudCase& c = GetParam();
    engine::World world;
    engine::HeadlessRunner runner(world);
    content::storePlayerAtLevel(world.store(), c.level);
    world.store().setFloat("Money", 1234);
    world.store().setInt("Hearts", 3);
    world.store().setInt("Tickets", 2);
    world.store().setText("Mode", "pro");
    content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    // The load takes effect at the end of this frame: what it leaves is what the next picture shows.
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(c.scene)));
    runner.step();
    ASSERT_EQ(world.activeScene(), c.scene);

    std::map<std::string, std::string> arrived;
    for (const Expected& counter : c.counters)
        arrived[counter.path] = textAt(world, counter.path);
    runner.step();
    for (const Expected& counter : c.counters) {
        SCOPED_TRACE(counter.path);
        const std::string& first = arrived[counter.path];
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, textAt(world, counter.path)) << "the first frame changed what the counter shows";
        if (!counter.text.empty()) {
            EXPECT_EQ(first, counter.text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HudFirstFrame,
    ::testing::Values(
        // Level 7 has a countdown from its table; its length in "pro" is whatever the table gives, shown from the start.
        HudCase { "LevelSeven", content::kMainGamePlayScene, 7,
            { { "CoinCounter/Coins", "1234" }, { "LevelHearts/HeartsText", "3" }, { "Timer/TimerText", "" }, { "LevelLabel", "Level 7" } } },
        // The first levels have no countdown: the clock says so rather than showing time run out.
        HudCase { "LevelOneUntimed", content::kMainGamePlayScene, 1, { { "Timer/TimerText", "No time limit" }, { "LevelLabel", "Level 1" } } },
        HudCase { "Menu", content::kMainMenuScene, 12,
            { { "Coins", "1234" }, { "Tickets", "2" }, { "HowMuchHeartsYouHave", "3" } } }),
    [](const ::testing::TestParamInfo<HudCase>& param) { return std::string(param.param.name); });
