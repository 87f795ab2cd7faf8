// The sound switches: muted music on a fresh install, each switch applied to every source it governs at once,
// stored, and applied again when the next scene (or the next run) starts; the click sound; the frame rate.
#include "game/menus/CheckSound.h"
#include "game/menus/ClickSound.h"
#include "game/menus/SetFps.h"
#include "game/menus/SettingsSystem.h"

#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A scene as the settings panel sees it: three effect sources, the music (or none), the two switches with
// their icons and sliders, and CheckSound made first, as the scenes do.
struct SoundScene {
    // Builds the scene and runs one frame, so the stored switches are already applied when a test
    // gets hold of it. Passing the same store to a second scene stands for the next scene or the
    // next run.
    explicit SoundScene(std::shared_ptr<engine::KeyValueStore> store, bool withMusic = true)
        : world(engine::WorldSettings { .store = std::move(store) })
        , runner(world)
    {
        world.build([&] {
            world.createObject("CheckSound").addComponent<CheckSound>();
            auto& object = world.createObject("Settings");
            settings = &object.addComponent<SettingsSystem>();
            for (const char* name : { "Click", "Pop", "Merge" }) {
                auto& source = world.createObject(name).addComponent<engine::AudioSource>();
                // Each source is kept twice: as a plain pointer for the checks, and in the
                // settings list that the effects switch works through.
                source.setClip(engine::AudioSynth::standardClip("click"));
                effects.push_back(&source);
                settings->audioSources.emplace_back(source);
            }
            if (withMusic) {
                // The source is not assigned to musicSource here, so the checks on its muting also
                // show that the components find it themselves.
                music = &world.createObject("BackGroundMusic").addComponent<engine::AudioSource>();
                music->setClip(engine::AudioSynth::standardClip("music"));
                music->setLoop(true);
            }
            settings->muteAudioButton = world.createObject("MuteAudio").addComponent<engine::UiButton>();
            settings->muteMusicButton = world.createObject("MuteMusic").addComponent<engine::UiButton>();
            settings->mutedAudio = world.createObject("MutedAudio");
            settings->unmutedAudio = world.createObject("UnmutedAudio");
            settings->mutedMusic = world.createObject("MutedMusic");
            settings->unmutedMusic = world.createObject("UnmutedMusic");
            settings->sliderAudio = world.createObject("SliderAudio").addComponent<engine::UiSlider>();
            settings->sliderMusic = world.createObject("SliderMusic").addComponent<engine::UiSlider>();
        });
        runner.step();
    }

    // Asks whether all effect sources are in the given state. With one of three muted it returns
    // false for both values, so a half-applied switch cannot pass.
    bool effectsMuted(bool muted) const
    {
        for (auto* source : effects) {
            if (source->mute() != muted)
                return false;
        }
        return true;
    }

    // Comes before the runner, which is built from it. It also owns the components that the
    // pointers below refer to.
    engine::World world;
    engine::HeadlessRunner runner;
    SettingsSystem* settings { nullptr };
    std::vector<engine::AudioSource*> effects;
    // Stays null when the scene is built without music.
    engine::AudioSource* music { nullptr };
};

TEST(Settings, FreshInstallStartsWithMusicMutedAndEffectsOn)
{
    // An empty store is what makes this a fresh install.
    auto store = std::make_shared<engine::KeyValueStore>();
    SoundScene scene(store);
    EXPECT_EQ(store->getInt("MuteMusic"), 1);
    EXPECT_EQ(store->getInt("FirstTimePlayingForMuteMusic"), 1);
    EXPECT_TRUE(scene.music->mute());
    EXPECT_TRUE(scene.effectsMuted(false));
    EXPECT_TRUE(scene.settings->mutedMusic->activeSelf());
    EXPECT_FALSE(scene.settings->unmutedMusic->activeSelf());
    // A slider at 0 means muted and at 1 means on, so here the two show opposite states.
    EXPECT_EQ(scene.settings->sliderMusic->value(), 0.0f);
    EXPECT_EQ(scene.settings->sliderAudio->value(), 1.0f);

    // Switching music on is stored, and the first-run mute never comes back.
    ASSERT_TRUE(scene.settings->muteMusicButton->click());
    EXPECT_EQ(store->getInt("MuteMusic"), 0);
    EXPECT_FALSE(scene.music->mute());
    // The first scene still exists, but the two worlds share nothing except the store, so the
    // unmuted music was read from there.
    SoundScene next(store);
    EXPECT_FALSE(next.music->mute());
    EXPECT_TRUE(next.settings->unmutedMusic->activeSelf());
}

TEST(Settings, EffectsSwitchMutesEverySourceAtOnceAndSurvivesARestart)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    {
        // The inner block destroys the first scene before the restart, which leaves the store to
        // carry the choice.
        SoundScene scene(store);
        ASSERT_TRUE(scene.settings->muteAudioButton->click());
        EXPECT_TRUE(scene.effectsMuted(true));
        EXPECT_EQ(store->getInt("MuteAudio"), 1);
        EXPECT_TRUE(scene.settings->mutedAudio->activeSelf());
        EXPECT_EQ(scene.settings->sliderAudio->value(), 0.0f);
        // The music keeps its own switch.
        EXPECT_TRUE(scene.music->mute());
    }
    SoundScene restarted(store);
    // Checked before any click in the new scene, so the stored value must have been applied during
    // its start.
    EXPECT_TRUE(restarted.effectsMuted(true));
    ASSERT_TRUE(restarted.settings->muteAudioButton->click());
    EXPECT_TRUE(restarted.effectsMuted(false));
    EXPECT_EQ(store->getInt("MuteAudio"), 0);
}

TEST(Settings, MusicSwitchWorksWithoutAMusicObject)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    SoundScene scene(store, false);
    EXPECT_FALSE(scene.settings->musicSource);
    // A fresh install begins with music muted, so the first toggle goes from 1 to 0 and the second
    // back to 1. The icons must follow even with no source to mute.
    scene.settings->ToggleMuteMusic();
    EXPECT_EQ(store->getInt("MuteMusic"), 0);
    EXPECT_TRUE(scene.settings->unmutedMusic->activeSelf());
    scene.settings->ToggleMuteMusic();
    EXPECT_EQ(store->getInt("MuteMusic"), 1);
}

TEST(Settings, ColourSymbolsAreOnUntilSwitchedOff)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    // Asked before any scene has run on the store, which shows that a missing key counts as on.
    EXPECT_TRUE(SettingsSystem::colorSymbolsShown(*store));
    SoundScene scene(store);
    EXPECT_TRUE(scene.settings->colorSymbols);
    scene.settings->ToggleColorSymbols();
    // The fallback passed here is 1, so a result of 0 can only be a stored value.
    EXPECT_EQ(store->getInt("ColorSymbols", 1), 0);
    EXPECT_FALSE(SettingsSystem::colorSymbolsShown(*store));
}

TEST(Settings, ClickSoundPlaysOnEveryListedButtonAndHonoursTheEffectsSwitch)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    // Stored before the scene is built, so the effect sources are muted from its first frame.
    store->setInt("MuteAudio", 1);
    SoundScene scene(store);
    engine::World& world = scene.world;
    ClickSound* clicks = nullptr;
    std::vector<engine::UiButton*> buttons;
    world.build([&] {
        clicks = &world.createObject("ClickSound").addComponent<ClickSound>();
        // Shares the first source of the settings list, which is why the effects switch governs
        // the click too.
        clicks->audiosource = *scene.effects[0];
        for (const char* name : { "Play", "Shop" }) {
            buttons.push_back(&world.createObject(name).addComponent<engine::UiButton>());
            clicks->button.emplace_back(*buttons.back());
        }
        clicks->button.emplace_back(); // a slot the scene left empty
    });
    // ClickSound was added to a world that is already running and gets a frame to start before the
    // buttons are clicked.
    scene.runner.step();
    for (engine::UiButton* button : buttons)
        button->click();
    // Two buttons clicked once each make two plays. They are counted although the source is muted,
    // since muting silences a source without stopping it from being played.
    EXPECT_EQ(scene.effects[0]->playCount(), 2u);
    // Listed among the effect sources, the click is muted with them.
    EXPECT_TRUE(scene.effects[0]->mute());
}

TEST(Settings, SetFpsFixesTheTargetFrameRate)
{
    // Lives outside the loop, so the warning from the second round can be checked after both.
    engine::CapturingLog log;
    for (int fps : { 60, 0 }) {
        // A new world for each rate, so the 60 of the first round cannot be left over in the
        // second.
        engine::World world;
        engine::HeadlessRunner runner(world);
        world.build([&] { world.createObject("SetFps").addComponent<SetFps>().fps = fps; });
        runner.step();
        // 60 is taken over as it is, while 0 is refused and leaves the -1 that an untouched world
        // has.
        EXPECT_EQ(world.time().targetFrameRate(), fps > 0 ? fps : -1);
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SetFps: a frame rate of 0 is not a rate; the frame rate is left as it was."));
}

}
