// What the shipped scenes sound like (that every button clicks is SettingsTest's): the win and the loss each
// have their own sound, and the music sits about 10 dB under the effects (A-weighted, as a phone's speaker
// is heard), with no effect so quiet that it is lost under it.
#include "content/GameScenes.h"

#include "engine/AudioSource.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "support/Loudness.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Finds an object whether it is active or not, which World::find does not; the win and loss panels
// are closed when play starts. The first match in visiting order is kept, and null means that no
// object has the name.
engine::GameObject* anyNamed(engine::World& world, const char* name)
{
    engine::GameObject* found = nullptr;
    world.visitAll([&](engine::GameObject& object) {
        if (!found && object.name() == name)
            found = &object;
    });
    return found;
}

class GameSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        content::storePlayerAtLevel(world.store(), 12);
        // Marks the daily pop-up as already shown, so that it stays out of the menu. Like the
        // level, it must be stored before a scene loads.
        world.store().setInt("DailyRewardPopUp", 1);
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    }
    void load(const char* scene)
    {
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(scene)));
        runner.step(3);
        // Checked after the frames have run, so a scene that moved on to another one by itself is
        // caught too.
        ASSERT_EQ(world.activeScene(), scene);
    }

    engine::World world;
    engine::HeadlessRunner runner { world };
};

}

TEST_F(GameSounds, MusicSitsAboutTenDecibelsUnderTheEffects)
{
    std::vector<double> effects;
    double musicLevel = 0;
    for (const char* scene : { "MainMenu", "MainGamePlay" }) {
        SCOPED_TRACE(scene);
        load(scene);
        engine::GameObject* musicObject = world.find("BackGroundMusic");
        ASSERT_NE(musicObject, nullptr);
        auto* music = musicObject->getComponent<engine::AudioSource>();
        ASSERT_TRUE(music && music->clip());
        musicLevel = testing_support::aWeightedLevel(*music->clip(), music->volume());
        // Visits inactive objects as well, so the sounds of closed panels are measured. An object
        // may carry several sources, and only the music's own component is left out.
        world.visitAll([&](engine::GameObject& object) {
            for (engine::AudioSource* effect : object.getComponents<engine::AudioSource>()) {
                if (effect != music && effect->clip())
                    effects.push_back(testing_support::aWeightedLevel(*effect->clip(), effect->volume()));
            }
        });
    }
    // Also guards the median and front() below, which need a list that is not empty.
    ASSERT_GE(effects.size(), 5u);
    std::sort(effects.begin(), effects.end());
    // The middle of the sorted levels, index 2 of 5 or 3 of 6, so one very loud or very quiet
    // effect does not shift the comparison.
    double typical = effects[effects.size() / 2];
    // Passes from 8 to 12 dB: effects at -20 need music between -32 and -28.
    EXPECT_NEAR(typical - musicLevel, 10, 2) << "effects " << typical << " dB, music " << musicLevel << " dB";
    EXPECT_GT(effects.front(), musicLevel) << "the quietest effect is still heard over the music";
}

TEST_F(GameSounds, TheWinAndTheLossEachPlayTheirOwnSoundWhenTheyOpen)
{
    load("MainGamePlay");
    struct Panel {
        const char* name;
        const char* clip;
    };
    for (Panel panel : { Panel { "Win", "win" }, Panel { "Failed", "lose" } }) {
        SCOPED_TRACE(panel.name);
        engine::GameObject* object = anyNamed(world, panel.name);
        ASSERT_NE(object, nullptr);
        auto* sound = object->getComponent<engine::AudioSource>();
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->clip(), nullptr);
        EXPECT_EQ(sound->clip()->name, panel.clip);
        // Compared as a difference, so plays counted before the panel opens do not matter.
        std::uint64_t before = sound->playCount();
        object->setActive(true);
        runner.step();
        EXPECT_EQ(sound->playCount(), before + 1) << "opening the panel plays its sound";
        // Closed again so that the next panel opens alone.
        object->setActive(false);
    }
}

TEST(Loudness, WeightsTheEarsWay)
{
    // The standard's table: 1 kHz is the reference, bass counts for little.
    EXPECT_NEAR(testing_support::aWeightingAt(1000), 0, 0.1);
    // A 100 Hz tone counts about 19 dB less than an equally strong one at 1 kHz, so a clip's level
    // depends on its pitch as well as its volume.
    EXPECT_NEAR(testing_support::aWeightingAt(100), -19.1, 0.3);
    EXPECT_NEAR(testing_support::aWeightingAt(50), -30.2, 0.3);
    EXPECT_NEAR(testing_support::aWeightingAt(4000), 1.0, 0.3);
}
