// Key presses: one spelling for the front end, play scripts and their recorder, and the frame that sees them.
#include "engine/HeadlessRunner.h"
#include "engine/KeyPress.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyPress, ReadsAndSpellsEveryKeyTheSameWay)
{
    for (const char* spelled : { "z", "7", "f1", "f12", "ctrl+z", "ctrl+shift+z", "shift+up", "alt+delete", "ctrl+shift+alt+pagedown", "plus" }) {
        auto key = engine::parseKeyPress(spelled);
        ASSERT_TRUE(key) << spelled << ": " << key.error();
        EXPECT_EQ(key->text(), spelled);
    }
    auto redo = engine::parseKeyPress("ctrl+shift+z");
    ASSERT_TRUE(redo);
    EXPECT_TRUE(redo->ctrl && redo->shift && !redo->alt);
    EXPECT_EQ(redo->key, "z");
    for (const char* wrong : { "", "Z", "ctrl+", "+", "escape", "f0", "f13", "f01", "shift+ctrl+z", "ctrl+ctrl+z", "zz", "ctrl z" })
        EXPECT_FALSE(engine::parseKeyPress(wrong)) << wrong;
}

// A key pushed at any time is seen in the next frame's input phase, by that frame only, in order.
TEST(KeyPress, AFrameSeesTheKeysPressedBeforeIt)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    world.input().pushKey(*engine::parseKeyPress("ctrl+z"));
    world.input().pushKey(*engine::parseKeyPress("p"));
    EXPECT_TRUE(world.input().keysPressed().empty());
    std::vector<std::string> noted;
    world.input().setObserver([&](const engine::InputNote& note) {
        if (note.kind == engine::InputNoteKind::Key)
            noted.push_back(note.text);
    });
    runner.step();
    ASSERT_EQ(world.input().keysPressed().size(), 2u);
    EXPECT_TRUE(world.input().keyPressed("ctrl+z"));
    EXPECT_FALSE(world.input().keyPressed("z"));
    EXPECT_EQ(noted, (std::vector<std::string> { "ctrl+z", "p" }));
    runner.step();
    EXPECT_TRUE(world.input().keysPressed().empty());
    world.input().setObserver({});
}

}
