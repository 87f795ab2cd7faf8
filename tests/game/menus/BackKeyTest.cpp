// The back key opens the exit dialog; staying closes it, quitting ends the run with the player's values
// written to the store's file; the small scene components of the menu and the loading scene.
#include "support/ScratchDirectory.h"
#include "support/Succeeded.h"

#include "game/economy/MoneySystem.h"
#include "game/menus/BackButtonHandler.h"
#include "game/menus/BottomSystem.h"
#include "game/menus/DisableOnStart.h"
#include "game/menus/creatives.h"
#include "game/menus/getLoading.h"
#include "game/state/PlayerPrefsSaver.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds small scenes in a headless World and judges the components by what they leave behind:
// active flags, store values, log lines and, for the exit path, the store's file opened a second
// time. Each test wires its objects inside build and steps the runner before it reads results,
// because the components react during frames. Operations such as Stay, OpenButton and SetLoad are
// then called directly or by text, and their effect is read without a further frame.
TEST(BackKey, OpensTheExitDialogAndQuitWritesTheStore)
{
    // Declared outside the inner block so that the directory is still there when the file is
    // opened again.
    testsupport::ScratchDirectory dir;
    {
        // The store and the world end with this inner block, so the value read after it comes from
        // the file and not from memory.
        auto store = std::make_shared<engine::KeyValueStore>(dir / "prefs.sqlite");
        store->setInt("PlayingFirstTime", 1);
        engine::World world(engine::WorldSettings { .store = store });
        engine::HeadlessRunner runner(world);
        BackButtonHandler* handler = nullptr;
        MoneySystem* money = nullptr;
        world.build([&] {
            auto& saver = world.createObject("PlayerPrefsSaver").addComponent<PlayerPrefsSaver>();
            money = &world.createObject("MoneySystem").addComponent<MoneySystem>();
            saver.moneySystem = *money;
            handler = &world.createObject("BackButtonHandler").addComponent<BackButtonHandler>();
            auto& dialog = world.createObject("ExitDialog");
            // Hidden before the first frame, so a visible dialog later can be put down to the back
            // key.
            dialog.setActive(false);
            handler->ObjToActive = dialog;
        });
        runner.step();
        // The key is pushed first and handled in the next frame, so the step must follow before
        // the dialog is checked.
        world.input().pushBackKey();
        runner.step();
        ASSERT_TRUE(handler->ObjToActive->activeSelf());
        handler->Stay();
        EXPECT_FALSE(handler->ObjToActive->activeSelf());
        // A second press after Stay shows that closing the dialog leaves the handler ready to open
        // it again.
        world.input().pushBackKey();
        runner.step();
        EXPECT_TRUE(handler->ObjToActive->activeSelf());

        // The amount is set on the component and not in the store, so finding 321 in the file
        // shows that leaving the game carried it over through the saver.
        money->Money = 321;
        handler->ExitGame();
        // Quitting is a request that leaves the world alive, so the test shuts it down itself.
        EXPECT_TRUE(world.quitRequested());
        world.shutdown();
    }
    engine::KeyValueStore reopened(dir / "prefs.sqlite");
    EXPECT_EQ(reopened.getFloat("Money"), 321.0f);
}

TEST(BottomBar, OneTabOpenAtATimeWithItsPage)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    engine::CapturingLog log;
    BottomSystem* bar = nullptr;
    world.build([&] {
        bar = &world.createObject("BottomSystem").addComponent<BottomSystem>();
        // Pointers to members let one loop fill nine fields. The objects share the name Tab
        // because the checks reach them through the fields.
        for (auto field : { &BottomSystem::ShopButton, &BottomSystem::PlayButton, &BottomSystem::SkinsButton, &BottomSystem::OpenedShopButton,
                 &BottomSystem::OpenedPlayButton, &BottomSystem::OpenedSkinsButton, &BottomSystem::ShopPage, &BottomSystem::PlayPage,
                 &BottomSystem::SkinsPage })
            bar->*field = world.createObject("Tab");
    });
    runner.step();
    struct Case {
        const char* tab;
        bool shop, play, skins;
    };
    // No case repeats the tab before it, so each round also checks that the previous tab closed.
    // Play comes last because the unknown name below must leave it open.
    for (Case c : { Case { "Skins", false, false, true }, Case { "Shop", true, false, false }, Case { "Play", false, true, false } }) {
        SCOPED_TRACE(c.tab);
        // The operation and its argument travel as one text, for example "OpenButton Skins", so
        // the lookup by name is tested along with the switch.
        ASSERT_TRUE(testing_support::succeeded(bar->callOperation(std::string("OpenButton ") + c.tab)));
        EXPECT_EQ(bar->OpenedShopButton->activeSelf(), c.shop);
        // The closed and the opened button of a tab are opposites: with Shop open,
        // OpenedShopButton shows and ShopButton is hidden.
        EXPECT_EQ(bar->ShopButton->activeSelf(), !c.shop);
        EXPECT_EQ(bar->ShopPage->activeSelf(), c.shop);
        EXPECT_EQ(bar->OpenedPlayButton->activeSelf(), c.play);
        EXPECT_EQ(bar->PlayPage->activeSelf(), c.play);
        EXPECT_EQ(bar->OpenedSkinsButton->activeSelf(), c.skins);
        EXPECT_EQ(bar->SkinsButton->activeSelf(), !c.skins);
        EXPECT_EQ(bar->SkinsPage->activeSelf(), c.skins);
    }
    bar->OpenButton("Settings");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "BottomSystem has no tab 'Settings'."));
    EXPECT_TRUE(bar->PlayPage->activeSelf());
}

TEST(SceneComponents, CreativesMarkersAndALoadingWithoutItsTarget)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    engine::CapturingLog log;
    // A level other than -1, so it is visible whether a creatives component has overwritten it.
    world.store().setInt("MyLevel", 12);
    creatives* off = nullptr;
    engine::MeshRenderer* marker = nullptr;
    getLoading* loader = nullptr;
    world.build([&] {
        // isActive keeps its default here, and the checks after the first frame expect the level
        // and the arena untouched.
        off = &world.createObject("CreativesOff").addComponent<creatives>();
        off->MainArena = world.createObject("MainArena");
        auto& markerObject = world.createObject("Pos1");
        marker = &markerObject.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), engine::makeMaterial("Marker", glm::vec4(1)));
        markerObject.addComponent<DisableOnStart>();
        loader = &world.createObject("GetLoading").addComponent<getLoading>();
    });
    runner.step();
    EXPECT_EQ(world.store().getInt("MyLevel"), 12);
    EXPECT_TRUE(off->MainArena->activeSelf());
    EXPECT_FALSE(marker->isDrawn());

    world.build([&] {
        auto& on = world.createObject("CreativesOn").addComponent<creatives>();
        // Set inside build, before the component's first frame acts on it.
        on.isActive = true;
        // Both components share one arena, so the effect of the second can be read through the
        // first.
        on.MainArena = off->MainArena;
    });
    runner.step();
    EXPECT_EQ(world.store().getInt("MyLevel"), -1);
    EXPECT_FALSE(off->MainArena->activeSelf());

    // Nothing was assigned to the loader, so the call has to end in a warning that names its
    // object.
    loader->SetLoad();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "getLoading on 'GetLoading' has no Loading to call."));
}

}
