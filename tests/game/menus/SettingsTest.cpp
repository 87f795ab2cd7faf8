// The settings panel in the shipped scenes, every switch tapped through the pick: muted music on a fresh
// install, each switch applied to every source it governs at once, stored, and applied again at the next
// start; the colour symbols; the click on every control of the scene; the frame rate.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "content/SettingsPanel.h"
#include "game/menus/ClickSound.h"
#include "game/menus/SetFps.h"
#include "game/menus/SettingsSystem.h"
#include "game/springs/ColorSymbol.h"
#include "game/springs/SpringController.h"

#include "engine/AudioSource.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The two scenes that carry the panel; both open it from their "SettingsButton" (from level 6).
const char* const kPanelScenes[] = { content::kMainMenuScene, content::kMainGamePlayScene };

SettingsSystem& settingsOf(testsupport::ShippedGame& game)
{
    return *game.placed<SettingsSystem>("SettingsSystem");
}

engine::AudioSource& sourceOf(testsupport::ShippedGame& game, const char* name)
{
    return *game.placed<engine::AudioSource>(name);
}

// True when every effect source the scene listed for the switch (the click among them) is muted as asked.
::testing::AssertionResult effectsMuted(testsupport::ShippedGame& game, bool muted)
{
    const auto& sources = settingsOf(game).audioSources;
    if (sources.empty())
        return ::testing::AssertionFailure() << "the scene listed no effect sources";
    for (const auto& source : sources) {
        if (!source)
            return ::testing::AssertionFailure() << "an effect source is gone";
        if (source->mute() != muted)
            return ::testing::AssertionFailure() << source->gameObject().name() << (muted ? " plays" : " is muted");
    }
    return ::testing::AssertionSuccess();
}

// Starts into `scene` and opens the settings panel on it, as the player does: the menu's pop-ups closed first.
void openSettings(testsupport::ShippedGame& game, const char* scene)
{
    game.open(scene);
    game.closeMenuPopUps();
    game.tap("SettingsButton");
    ASSERT_TRUE(game.shown("SettingsPanel"));
}

TEST(Settings, AFreshInstallPlaysWithMusicMutedAndTheFirstRunMuteNeverComesBack)
{
    testsupport::ShippedGame game;
    game.open(content::kLoadingScene);
    ASSERT_TRUE(game.reach(content::kMainGamePlayScene));
    EXPECT_EQ(game.store().getInt("MuteMusic"), 1);
    EXPECT_EQ(game.store().getInt("FirstTimePlayingForMuteMusic"), 1);
    EXPECT_TRUE(sourceOf(game, "BackGroundMusic").mute());
    EXPECT_TRUE(effectsMuted(game, false));
    SettingsSystem& settings = settingsOf(game);
    EXPECT_TRUE(settings.mutedMusic->activeSelf());
    EXPECT_FALSE(settings.unmutedMusic->activeSelf());
    EXPECT_EQ(settings.sliderMusic->value(), 0.0f);
    EXPECT_EQ(settings.sliderAudio->value(), 1.0f);
    game.close();

    // Later, with the settings open to the player, music is switched on; it stays on at every start.
    game.prepare([](engine::KeyValueStore& store) { store.setInt("MyLevel", 8); });
    openSettings(game, content::kMainMenuScene);
    game.tap("MusicSwitch");
    EXPECT_EQ(game.store().getInt("MuteMusic"), 0);
    EXPECT_FALSE(sourceOf(game, "BackGroundMusic").mute());
    for (const char* scene : kPanelScenes) {
        SCOPED_TRACE(scene);
        game.close();
        game.open(scene);
        EXPECT_FALSE(sourceOf(game, "BackGroundMusic").mute());
        EXPECT_TRUE(settingsOf(game).unmutedMusic->activeSelf());
        EXPECT_EQ(settingsOf(game).sliderMusic->value(), 1.0f);
    }
}

TEST(Settings, EffectsSwitchMutesEverySourceAtOnceAndSurvivesARestart)
{
    for (const char* scene : kPanelScenes) {
        SCOPED_TRACE(scene);
        testsupport::ShippedGame game;
        game.prepareAtLevel(8);
        openSettings(game, scene);
        game.tap("SoundSwitch");
        EXPECT_TRUE(effectsMuted(game, true));
        EXPECT_EQ(game.store().getInt("MuteAudio"), 1);
        EXPECT_TRUE(settingsOf(game).mutedAudio->activeSelf());
        EXPECT_FALSE(settingsOf(game).unmutedAudio->activeSelf());
        EXPECT_EQ(settingsOf(game).sliderAudio->value(), 0.0f);
        EXPECT_TRUE(sourceOf(game, "BackGroundMusic").mute()) << "the music keeps its own (first-run) switch";

        game.close();
        openSettings(game, scene);
        EXPECT_TRUE(effectsMuted(game, true));
        EXPECT_TRUE(settingsOf(game).mutedAudio->activeSelf());
        game.tap("SoundSwitch");
        EXPECT_TRUE(effectsMuted(game, false));
        EXPECT_EQ(game.store().getInt("MuteAudio"), 0);
    }
}

TEST(Settings, MusicSwitchWorksOnceTheMusicIsGone)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(8);
    openSettings(game, content::kMainMenuScene);
    game.world().destroy(*game.find("BackGroundMusic"));
    game.step();
    ASSERT_FALSE(settingsOf(game).musicSource);
    game.tap("MusicSwitch");
    EXPECT_EQ(game.store().getInt("MuteMusic"), 0);
    EXPECT_TRUE(settingsOf(game).unmutedMusic->activeSelf());
    game.tap("MusicSwitch");
    EXPECT_EQ(game.store().getInt("MuteMusic"), 1);
    EXPECT_TRUE(settingsOf(game).mutedMusic->activeSelf());
    EXPECT_EQ(game.log.count(engine::LogLevel::Error), 0u);
}

TEST(Settings, ColourSymbolsAreOnUntilSwitchedOffAndStayOffAtTheNextStart)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(8);
    openSettings(game, content::kMainGamePlayScene);
    EXPECT_TRUE(SettingsSystem::colorSymbolsShown(game.store()));
    EXPECT_TRUE(settingsOf(game).colorSymbols);
    EXPECT_TRUE(settingsOf(game).colorSymbolsOn->activeSelf());
    game.tap("SymbolsSwitch");
    EXPECT_EQ(game.store().getInt("ColorSymbols", 1), 0);
    EXPECT_FALSE(SettingsSystem::colorSymbolsShown(game.store()));
    EXPECT_TRUE(settingsOf(game).colorSymbolsOff->activeSelf());
    game.restart();
    EXPECT_FALSE(settingsOf(game).colorSymbols);
    EXPECT_TRUE(settingsOf(game).colorSymbolsOff->activeSelf());
}

// The switch holds at once for the springs already on the board, both ways, not only for springs still to come.
TEST(Settings, ColourSymbolsSwitchedOffAndOnChangeTheSpringsOnTheBoardAtOnce)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(8);
    game.open(content::kMainGamePlayScene);
    game.stepSeconds(1.5);
    auto shownBadges = [&game] {
        int shown = 0;
        for (ColorSymbol* badge : game.world().findObjectsOfType<ColorSymbol>())
            shown += badge->glyph && badge->glyph->color.a > 0 ? 1 : 0;
        return shown;
    };
    const int springs = static_cast<int>(game.world().findObjectsOfType<SpringController>().size());
    ASSERT_GT(springs, 0);
    EXPECT_EQ(shownBadges(), springs) << "every spring on the board shows its symbol";
    game.tap("SettingsButton");
    game.tap("SymbolsSwitch");
    game.step();
    EXPECT_EQ(shownBadges(), 0) << "switched off, no spring on the board keeps one";
    game.tap("SymbolsSwitch");
    game.step();
    EXPECT_EQ(shownBadges(), springs) << "switched on again, they are back";
}

TEST(Settings, EveryControlOfTheSceneClicksAndTheClickHonoursTheEffectsSwitch)
{
    struct Case {
        const char* scene;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        { content::kMainMenuScene, { "SkinsTab", "ShopTab", "PlayTab", "SettingsButton", "CloseSettings" } },
        { content::kMainGamePlayScene, { "SettingsButton", "CloseSettings", "RestartButton", "KeepPlayingRestart" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        testsupport::ShippedGame game;
        game.prepareAtLevel(8);
        game.prepare([](engine::KeyValueStore& store) { store.setInt("MuteAudio", 1); });
        game.open(c.scene);
        game.closeMenuPopUps();

        // Every button the scene has, shown or not, is on the click's list.
        std::set<const engine::UiButton*> listed;
        for (const auto& button : game.placed<ClickSound>("ClickSound")->button)
            listed.insert(button.get());
        game.world().visitAll([&](engine::GameObject& object) {
            for (auto* button : object.getComponents<engine::UiButton>())
                EXPECT_TRUE(listed.contains(button)) << object.name();
        });

        engine::AudioSource& click = sourceOf(game, "ClickSoundFX");
        const auto before = click.playCount();
        for (const char* control : c.controls)
            game.tap(control);
        EXPECT_EQ(click.playCount() - before, c.controls.size());
        EXPECT_TRUE(click.mute()) << "the click is an effect: muted with them";
    }
}

TEST(Settings, EachSceneFixesTheFrameRateAndARateOfZeroIsRefused)
{
    for (const char* scene : kPanelScenes) {
        SCOPED_TRACE(scene);
        testsupport::ShippedGame game;
        game.prepareAtLevel(8);
        game.open(scene);
        EXPECT_EQ(game.world().time().targetFrameRate(), content::kGameFrameRate);
    }

    // No scene sets a rate of 0; the placed component is given one and run again, as a scene built so would.
    testsupport::ShippedGame game;
    game.prepareAtLevel(8);
    game.open(content::kMainMenuScene);
    SetFps& fps = *game.placed<SetFps>("SetFps");
    engine::set(fps, &SetFps::fps, 0);
    fps.start();
    EXPECT_EQ(game.world().time().targetFrameRate(), content::kGameFrameRate);
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning, "SetFps: a frame rate of 0 is not a rate; the frame rate is left as it was."));
}

}
