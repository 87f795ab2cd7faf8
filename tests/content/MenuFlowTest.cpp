// The menus as a player goes through them in the shipped scenes, every tap through the pick: music muted on a
// fresh install, the back key's exit dialog, a skin bought in the shop and worn in play, the settings kept
// over a restart, the level-gated controls of play, the hint book's reward, the tutorials once per install.
#include "support/ScratchDirectory.h"

#include "content/GameScenes.h"
#include "content/LooksCatalog.h"
#include "game/economy/MoneySystem.h"
#include "game/level/TimerSystem.h"
#include "game/menus/SettingsSystem.h"
#include "game/springs/ColorSymbol.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/WhichOne.h"

#include "engine/AudioSource.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// One run of the game on a store that outlives it, as the file outlives a process.
struct GameRun {
    // `kept` is moved into the member first, so the world's settings must name `store`; by then
    // the parameter is empty. Two runs given the same pointer share their saved values and nothing
    // else, which is how the tests stand in for a restart.
    explicit GameRun(std::shared_ptr<engine::KeyValueStore> kept)
        : store(std::move(kept))
        , world(engine::WorldSettings { .store = store })
        , runner(world)
    {
        // Registering only makes the scenes known by name. Nothing is loaded until open(), so a
        // test can still change the store after building its run.
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    }

    // Steps until the named scene is active and its canvas can be found, and gives up with false
    // after `frames` steps. Callers assert on the result, because the checks after it would
    // otherwise look at the scene before.
    bool reach(const char* scene, int frames = 240)
    {
        return runner.stepUntil([&] { return world.activeScene() == scene && world.find("Canvas"); }, frames);
    }
    // Returns void because ASSERT_TRUE needs it. A failed load is recorded and leaves open(), but
    // the calling test runs on to its next line.
    void open(const char* scene)
    {
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(scene)));
        runner.step(3);
    }
    // A finger on the control: false (with the reason) when it cannot be tapped there.
    ::testing::AssertionResult tap(const std::string& name)
    {
        // A missing or hidden control is told apart from one that is there but refuses the tap:
        // the first gives its name, the second the runner's own reason.
        engine::GameObject* object = world.find(name);
        if (!object)
            return ::testing::AssertionFailure() << "no active \"" << name << "\"";
        if (auto tapped = runner.tapObject(*object); !tapped)
            return ::testing::AssertionFailure() << tapped.error();
        // What a tap opens, closes or stores is checked right after it, so these two frames belong
        // to the tap and callers need no steps of their own.
        runner.step(2);
        return ::testing::AssertionSuccess();
    }
    // find() passes over inactive objects, so false means either hidden or not there at all.
    bool shown(const std::string& name) const { return world.find(name) != nullptr; }
    // Neither pointer is checked: the name must belong to an active object that has an
    // AudioSource.
    engine::AudioSource& source(const char* name) const { return *world.find(name)->getComponent<engine::AudioSource>(); }

    // The order of these three matters. Members are built from the top, so the world finds its
    // store and the runner its world, and they are destroyed from the bottom, so the runner goes
    // before the world it steps.
    std::shared_ptr<engine::KeyValueStore> store;
    engine::World world;
    engine::HeadlessRunner runner;
};

// A saved player for tests that are not about first-time events. Callers add or overwrite keys
// before they build a GameRun on the store.
std::shared_ptr<engine::KeyValueStore> playerAt(int level, float coins = 0)
{
    // Made without a path, so the values live as long as the pointer does; the exit dialog's test,
    // which needs a real file, makes its own store.
    auto store = std::make_shared<engine::KeyValueStore>();
    content::storePlayerAtLevel(*store, level);
    store->setFloat("Money", coins);
    // The one-time introductions of these levels are behind this player.
    store->setInt("EventPopUpShowed", 1);
    store->setInt("ModeSelective", 1);
    store->setInt("FirstTimePlayingForMuteMusic", 1);
    return store;
}

// Both runs open the same loading scene and differ only in the store: empty for the first, which
// goes straight to play, and holding what the first run wrote for the second, which goes to the
// menu. The inner scope ends the first run before the second starts.
TEST(MenuFlow, AFreshInstallPlaysWithMusicMutedAndLaterStartsOpenTheMenu)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    {
        GameRun first(store);
        first.open(content::kLoadingScene);
        ASSERT_TRUE(first.reach(content::kMainGamePlayScene));
        first.runner.step(2);
        EXPECT_EQ(store->getInt("MuteMusic"), 1);
        EXPECT_TRUE(first.source("BackGroundMusic").mute());
        EXPECT_TRUE(first.source("BackGroundMusic").isPlaying()) << "muted, not stopped: switching it on plays at once";
        EXPECT_FALSE(first.source("ClickSoundFX").mute());
        EXPECT_TRUE(first.shown("Tutorial1"));
        EXPECT_TRUE(first.shown("TutorialHand"));
        EXPECT_FALSE(first.shown("HomeButton")) << "level 1 has no way home yet";
    }
    GameRun later(store);
    later.open(content::kLoadingScene);
    ASSERT_TRUE(later.reach(content::kMainMenuScene));
    later.runner.step(2);
    EXPECT_TRUE(later.source("BackGroundMusic").mute());
    EXPECT_TRUE(later.shown("PlayButton"));
}

// The store here is a file, because the point is what can be read back from disk once the game is
// gone.
TEST(MenuFlow, TheBackKeyOpensTheExitDialogAndQuitWritesTheStore)
{
    testsupport::ScratchDirectory dir;
    {
        auto store = std::make_shared<engine::KeyValueStore>(dir / "prefs.sqlite");
        content::storePlayerAtLevel(*store, 8);
        GameRun run(store);
        run.open(content::kMainMenuScene);
        // The key is only queued here; the dialog opens in the step that follows.
        run.world.input().pushBackKey();
        run.runner.step();
        ASSERT_TRUE(run.shown("ExitDialog"));
        EXPECT_TRUE(run.tap("ExitStayButton"));
        EXPECT_FALSE(run.shown("ExitDialog"));
        // Staying closed the dialog, so it takes a second press to bring back the quit button.
        run.world.input().pushBackKey();
        run.runner.step();
        // The coins are changed on the component and not in the store, so 345 in the reopened file
        // shows that quitting copied the live balance out.
        run.world.find("MoneySystem")->getComponent<MoneySystem>()->Money = 345;
        EXPECT_TRUE(run.tap("QuitButton"));
        // The quit button only raises a request. Ending the world is left to whoever runs it, here
        // the test.
        EXPECT_TRUE(run.world.quitRequested());
        run.world.shutdown();
    }
    // Opened after the scope above has dropped both the run and its store, so the values come from
    // the file and not from a store still in use.
    engine::KeyValueStore reopened(dir / "prefs.sqlite");
    EXPECT_EQ(reopened.getFloat("Money"), 345.0f) << "the menu saver saved at quit and the store wrote out";
    EXPECT_EQ(reopened.getInt("MyLevel"), 8);
}

TEST(MenuFlow, ASkinBoughtInTheShopIsWornByEverySpringInPlay)
{
    // The index counts from 0, while the control names and the bought keys count from 1: index 3
    // is the control "Skin4" and the key "Bought4", yet "CoilixSkin" stores 3.
    const int index = 3;
    const int price = content::springSkins()[index].price;
    // The price comes from the catalogue, so the 200 coins left over hold whatever the skin costs.
    auto store = playerAt(12, static_cast<float>(price) + 200);
    GameRun run(store);
    run.open(content::kLoadingScene);
    ASSERT_TRUE(run.reach(content::kMainMenuScene));
    run.runner.step(2);
    ASSERT_TRUE(run.tap("SkinsTab"));
    ASSERT_TRUE(run.tap("Skin" + std::to_string(index + 1)));
    EXPECT_TRUE(run.shown("BuySkin"));
    ASSERT_TRUE(run.tap("BuySkin"));
    EXPECT_EQ(store->getInt("Bought" + std::to_string(index + 1)), 1) << "stored at once";
    EXPECT_EQ(store->getFloat("Money"), 200.0f);
    EXPECT_TRUE(run.shown("SkinsPage/InUse"));
    ASSERT_TRUE(run.tap("PlayTab"));
    ASSERT_TRUE(run.tap("PlayButton"));
    ASSERT_TRUE(run.reach(content::kMainGamePlayScene));
    run.runner.stepSeconds(1);
    EXPECT_EQ(store->getInt("CoilixSkin"), index);
    auto selectors = run.world.findObjectsOfType<WhichOne>();
    // With no selectors the loop below would pass without checking anything.
    ASSERT_FALSE(selectors.empty());
    for (WhichOne* selector : selectors) {
        ASSERT_TRUE(selector->skins[index]) << "the part carries the skin in use";
        ASSERT_TRUE(selector->skins[index]->activeSelf());
    }
}

// Ten coins are too few for the second background. The refusal is checked through hasKey, since a
// refused purchase must not leave the key behind even with a 0 in it.
TEST(MenuFlow, CoinsShortShowThePanelAndBuyNothing)
{
    auto store = playerAt(12, 10);
    GameRun run(store);
    run.open(content::kMainMenuScene);
    ASSERT_TRUE(run.tap("ShopTab"));
    ASSERT_TRUE(run.tap("Background2"));
    ASSERT_TRUE(run.tap("BuyBackground"));
    EXPECT_TRUE(run.shown("NotEnoughCoins"));
    EXPECT_FALSE(store->hasKey("BoughtBack2"));
    EXPECT_TRUE(run.tap("NotEnoughCoinsOK"));
    EXPECT_FALSE(run.shown("NotEnoughCoins"));
}

TEST(MenuFlow, SoundSwitchesAreKeptOverARestartInBothScenes)
{
    auto store = playerAt(12);
    // Music starts muted and both switches are tapped once, so a single run covers both
    // directions: music goes from 1 to 0 while sound goes to 1. It also shows that each switch
    // writes its own key.
    store->setInt("MuteMusic", 1);
    {
        GameRun run(store);
        run.open(content::kMainMenuScene);
        ASSERT_TRUE(run.tap("SettingsButton"));
        ASSERT_TRUE(run.tap("MusicSwitch"));
        ASSERT_TRUE(run.tap("SoundSwitch"));
        EXPECT_EQ(store->getInt("MuteMusic"), 0);
        EXPECT_EQ(store->getInt("MuteAudio"), 1);
        EXPECT_FALSE(run.source("BackGroundMusic").mute());
        EXPECT_TRUE(run.source("ClickSoundFX").mute());
        ASSERT_TRUE(run.tap("CloseSettings"));
    }
    for (const char* scene : { content::kMainMenuScene, content::kMainGamePlayScene }) {
        SCOPED_TRACE(scene);
        // A new run for each scene, so the mute state can only come from the store.
        GameRun restarted(store);
        restarted.open(scene);
        EXPECT_FALSE(restarted.source("BackGroundMusic").mute());
        for (auto* settings : restarted.world.findObjectsOfType<SettingsSystem>()) {
            ASSERT_FALSE(settings->audioSources.empty());
            for (const auto& effect : settings->audioSources)
                EXPECT_TRUE(effect->mute()) << effect->gameObject().name();
        }
    }
}

// What play shows at one level. The flags are filled by position in the cases below, so a new one
// must be added at the same place in every row.
struct ControlCase {
    int level;
    bool home, restart, settings, extraSlot, hintBook;
};

TEST(MenuFlow, PlayControlsOpenWithTheLevel)
{
    const ControlCase cases[] = {
        { 5, false, false, false, false, false },
        { 6, true, true, true, true, false },
        { 10, true, true, true, true, true },
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case has a store of its own. The hand over the hint book appears on the book's
        // first showing, so a store carried over from another case could hide it.
        GameRun run(playerAt(c.level));
        run.open(content::kMainGamePlayScene);
        EXPECT_EQ(run.shown("HomeButton"), c.home);
        EXPECT_EQ(run.shown("RestartButton"), c.restart);
        EXPECT_EQ(run.shown("SettingsButton"), c.settings);
        EXPECT_EQ(run.shown("PlusOnAD_Button"), c.extraSlot);
        EXPECT_EQ(run.shown("HintBookButton"), c.hintBook);
        EXPECT_EQ(run.shown("HintBookHand"), c.hintBook) << "the book is introduced on its first showing";
    }
}

TEST(MenuFlow, LeavingAndRestartingAskFirst)
{
    auto store = playerAt(8);
    GameRun run(store);
    run.open(content::kMainGamePlayScene);
    // The reference is good while this play scene stays loaded; its last use comes before
    // "LeaveYesButton", which goes to the menu.
    TimerSystem& timer = *run.world.find("Timer")->getComponent<TimerSystem>();
    run.world.input().pushBackKey();
    run.runner.step();
    ASSERT_TRUE(run.shown("ExitDialog"));
    EXPECT_TRUE(timer.stoptimer) << "the back key's dialog holds the clock";
    ASSERT_TRUE(run.tap("ExitStayButton"));
    EXPECT_FALSE(timer.stoptimer);
    ASSERT_TRUE(run.tap("RestartButton"));
    EXPECT_TRUE(run.shown("RestartDialog"));
    EXPECT_TRUE(timer.stoptimer) << "the clock waits while the player decides";
    ASSERT_TRUE(run.tap("KeepPlayingRestart"));
    EXPECT_FALSE(timer.stoptimer);
    ASSERT_TRUE(run.tap("HomeButton"));
    EXPECT_TRUE(run.shown("Surender"));
    EXPECT_TRUE(timer.stoptimer);
    ASSERT_TRUE(run.tap("StayButton"));
    EXPECT_FALSE(run.shown("Surender"));
    EXPECT_FALSE(timer.stoptimer);
    // Asking costs nothing: after three dialogs opened and cancelled there are still 5 hearts.
    // Confirming below takes one, which leaves 4.
    EXPECT_EQ(store->getInt("Hearts"), 5);
    ASSERT_TRUE(run.tap("HomeButton"));
    ASSERT_TRUE(run.tap("LeaveYesButton"));
    ASSERT_TRUE(run.reach(content::kMainMenuScene));
    EXPECT_EQ(store->getInt("Hearts"), 4);
}

TEST(MenuFlow, TheHintBookShowsEverySpawnersNextColourAndLetsPlayGoOn)
{
    auto store = playerAt(12);
    store->setInt("Tutorial_mirel", 1);
    GameRun run(store);
    run.open(content::kMainGamePlayScene);
    ASSERT_TRUE(run.tap("HintBookButton"));
    ASSERT_TRUE(run.shown("FindOutPanel"));
    TimerSystem& timer = *run.world.find("Timer")->getComponent<TimerSystem>();
    // The book holds play through TimesOver, where the dialogs use stoptimer. Both are checked
    // after the video, as either one left set would keep play held.
    EXPECT_TRUE(timer.TimesOver);
    ASSERT_TRUE(run.tap("HintBookVideo"));
    EXPECT_FALSE(run.shown("FindOutPanel"));
    EXPECT_FALSE(run.shown("HintBookButton")) << "the book is spent for this level";
    EXPECT_FALSE(timer.TimesOver);
    EXPECT_FALSE(timer.stoptimer);
    // If every spawner were empty and unmarked, each comparison in the loop would still hold; the
    // count proves that at least one marker is really there.
    int marked = 0;
    for (SpawnSpring* spawner : run.world.findObjectsOfType<SpawnSpring>()) {
        // A spawner with nothing left to bring shows no marker.
        EXPECT_EQ(static_cast<bool>(spawner->uiNextColor()), spawner->HowMuchSprings() > 0) << spawner->gameObject().name();
        marked += spawner->uiNextColor() ? 1 : 0;
    }
    EXPECT_GT(marked, 0);
    EXPECT_TRUE(run.shown("FindOutColors"));
}

// Four runs on one store, each seeing what the earlier ones recorded: two at level 1 for the hand,
// then two at level 6 for the small tutorial.
TEST(MenuFlow, TutorialsShowOncePerInstall)
{
    auto store = playerAt(1);
    {
        GameRun run(store);
        run.open(content::kMainGamePlayScene);
        ASSERT_TRUE(run.shown("Tutorial1"));
        ASSERT_TRUE(run.shown("TutorialHand"));
        // A tap at a screen position instead of a named control, so the frames that GameRun::tap
        // would add are stepped here.
        run.runner.tapAt({ 540, 700 });
        run.runner.step(2);
        EXPECT_TRUE(run.shown("Tutorial2"));
        EXPECT_FALSE(run.shown("TutorialHand"));
        EXPECT_EQ(store->getInt("CheckHand"), 1);
    }
    {
        GameRun again(store);
        again.open(content::kMainGamePlayScene);
        EXPECT_TRUE(again.shown("Tutorial1")) << "level 1 teaches until level 2 is reached";
        EXPECT_FALSE(again.shown("TutorialHand")) << "the hand only once";
    }
    // The level is written straight into the store, with no run alive. Everything else the earlier
    // runs recorded stays as it was.
    store->setInt("MyLevel", 6);
    {
        GameRun sixth(store);
        sixth.open(content::kMainGamePlayScene);
        EXPECT_TRUE(sixth.shown("MiniTutorialPunch"));
        EXPECT_TRUE(sixth.shown("MiniTutorialPunchInside"));
        EXPECT_FALSE(sixth.world.find("Timer")->getComponent<TimerSystem>()->TimesOver) << "the first unlock lets taps through";
        // Recorded while the tutorial is still on screen, without it being closed; the next run
        // relies on this to leave it out.
        EXPECT_EQ(store->getInt("MiniTutorial"), 1);
    }
    GameRun sixthAgain(store);
    sixthAgain.open(content::kMainGamePlayScene);
    EXPECT_FALSE(sixthAgain.shown("MiniTutorialPunch"));
}

}

namespace {

// The first run leaves "ColorSymbols" as it finds it and expects visible symbols; the second
// starts from a stored 0. Visibility is read from the glyph's alpha, since the symbol objects
// exist in both.
TEST(MenuFlow, EverySpringCarriesItsColourSymbolUntilTheyAreSwitchedOff)
{
    auto store = playerAt(12);
    {
        GameRun run(store);
        run.open(content::kMainGamePlayScene);
        run.runner.stepSeconds(1);
        auto symbols = run.world.findObjectsOfType<ColorSymbol>();
        ASSERT_FALSE(symbols.empty());
        for (ColorSymbol* symbol : symbols) {
            ASSERT_TRUE(symbol->target);
            // Goes from the symbol's target up to its spring's controller and down again to the
            // child that holds the colour, so the symbol is compared with the spring itself and
            // not with its own copy of the name.
            auto* colour = symbol->target->getComponentInParent<SpringController>()->transform().find("B")->gameObject().getComponent<SpringColor>();
            EXPECT_EQ(symbol->colorName, colour->colorName);
            EXPECT_GT(symbol->glyph->color.a, 0.0f) << "shown over a spring in play";
        }
    }
    store->setInt("ColorSymbols", 0);
    GameRun off(store);
    off.open(content::kMainGamePlayScene);
    off.runner.stepSeconds(1);
    // Switched off, the springs still carry their badges (to show them again at once when switched back on),
    // but none is shown.
    for (ColorSymbol* symbol : off.world.findObjectsOfType<ColorSymbol>())
        EXPECT_EQ(symbol->glyph->color.a, 0.0f) << "a " << symbol->colorName << " symbol shows while they are off";
}

}

namespace {

struct StoredCase {
    const char* key;
    int value;
};

// Values the game never writes, as a damaged or hand-edited save holds them: both scenes still build and run,
// the looks fall back to the free ones, and nothing outside its range is shown.
TEST(MenuFlow, DamagedStoredValuesFallBackInsteadOfBreakingTheScenes)
{
    // Indexes are tried on both sides of their range and at the limits of int, where even adding
    // or subtracting 1 would overflow. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const StoredCase cases[] = {
        { "CoilixSkin", -1 }, { "CoilixSkin", 9 }, { "CoilixSkin", 2147483647 },
        { "BackGroundSkin", -3 }, { "BackGroundSkin", 18 }, { "BackGroundSkin", -2147483647 - 1 },
        { "MyLevel", -7 }, { "MyLevel", 100000 },
        { "MuteAudio", 7 }, { "MuteMusic", -1 }, { "ColorSymbols", -4 },
        { "MiniTutorial", 99 }, { "Tutorial", -2 }, { "Bought5", 3 }, { "BoughtBack4", -1 },
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        // A sound level 12 player with one value spoiled. The store is new for each case, so a
        // failure points at the key and value in the trace.
        auto store = playerAt(12);
        store->setInt(c.key, c.value);
        // Declared outside the scene loop, so the count at the end covers the building and running
        // of both scenes.
        engine::CapturingLog log;
        for (const char* scene : { content::kMainMenuScene, content::kMainGamePlayScene }) {
            // Both scenes use the same store, so play also meets whatever the menu wrote back
            // after reading the damaged value.
            GameRun run(store);
            run.open(scene);
            run.runner.stepSeconds(0.5);
            EXPECT_TRUE(run.shown("Canvas")) << scene;
            // Every part of every spring wears exactly one skin: none is left invisible.
            for (WhichOne* selector : run.world.findObjectsOfType<WhichOne>()) {
                // Slots may be empty, hence the null check in the loop. A count of 0 is an
                // invisible part, and 2 would be two skins drawn over each other.
                int worn = 0;
                for (const auto& skin : selector->skins)
                    worn += skin && skin->activeSelf() ? 1 : 0;
                ASSERT_EQ(worn, 1);
            }
        }
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    }
}

}
