// MetaWorld: a World for the menu's timed features on a store and a manual clock that outlive it, so a test
// can close the game, move the clock and open it again. Frames are 0.1 s long.
#pragma once

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <functional>
#include <memory>

class MetaWorld {
public:
    using Builder = std::function<void(engine::World&)>;

    MetaWorld()
    {
        // Two hours east of UTC, so a value read on the wrong clock is off by two hours.
        clock->setLocalOffset(engine::TimeSpan::fromHours(2));
    }
    ~MetaWorld() { close(); }

    void open(Builder builder)
    {
        m_builder = std::move(builder);
        world = std::make_unique<engine::World>(engine::WorldSettings { .store = store, .clock = clock });
        runner = std::make_unique<engine::HeadlessRunner>(*world, 0.1f);
        world->scenes().registerScene("MainMenu", [this](engine::World& w) { m_builder(w); });
        world->scenes().registerScene("LoadingScene", [](engine::World&) { });
        EXPECT_TRUE(testing_support::succeeded(world->loadScene("MainMenu")));
        runner->step(2);
    }
    void close()
    {
        if (!world)
            return;
        world->shutdown();
        runner.reset();
        world.reset();
    }
    void reopen()
    {
        close();
        open(m_builder);
    }
    void step(int frames = 1) { runner->step(frames); }
    void stepSeconds(double seconds) { runner->stepSeconds(seconds); }
    // Moves the device clock while the game runs, then lets a frame see it.
    void jump(engine::TimeSpan span)
    {
        clock->advance(span);
        step();
    }

    engine::CapturingLog log;
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    std::shared_ptr<engine::ManualClock> clock
        = std::make_shared<engine::ManualClock>(*engine::DateTime::fromParts({ 2026, 3, 10, 8, 0, 0 }, engine::DateTimeKind::Utc));
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;

private:
    Builder m_builder;
};
