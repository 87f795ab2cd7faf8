// ShippedScenes: the game's three shipped scenes in a real World on a fresh store file, stepped by a
// HeadlessRunner at 60 frames per second, with the log captured.
//
// The device clock is a manual one that outlives the World, so every run sees the same day.
// restart() shuts the World down, closes the file and opens a new World on it, as the next start of the game
// does. Taps go through the pick as a finger's would; winLevel() plays the open level with the autoplay bot.
#pragma once

#include "support/ScratchDirectory.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/Result.h"
#include "engine/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

class ShippedScenes {
public:
    ShippedScenes();
    ~ShippedScenes();
    ShippedScenes(const ShippedScenes&) = delete;
    ShippedScenes& operator=(const ShippedScenes&) = delete;

    engine::World& world() { return *m_world; }
    engine::HeadlessRunner& runner() { return *m_runner; }
    engine::KeyValueStore& store() { return m_world->store(); }
    std::filesystem::path storeFile() const { return m_saves / "prefs.sqlite"; }

    // Loads a scene and steps the frames its start-up needs (awake, start, first layout).
    engine::Result<void> load(const std::string& scene);
    void restart();
    void step(int frames = 1) { m_runner->step(frames); }
    void stepSeconds(double seconds) { m_runner->stepSeconds(seconds); }

    // The active object of that name, or nullptr.
    engine::GameObject* find(const std::string& name) { return m_world->find(name); }
    // The component on the active object of that name, or nullptr.
    template<class T>
    T* component(const std::string& name)
    {
        engine::GameObject* object = find(name);
        return object ? object->getComponent<T>() : nullptr;
    }
    // Taps the shown object of that name where a finger would, then lets two frames run.
    engine::Result<void> tap(const std::string& name);
    // Closes the pop-ups standing over the menu, topmost first, as a player does.
    void closeMenuPopUps();
    // Plays the open level with the autoplay bot until the arbiter calls it won; an error names how far it got.
    // `eachFrame` runs after every frame of play.
    engine::Result<void> winLevel(double maxSeconds = 120, const std::function<void()>& eachFrame = {});

    engine::CapturingLog log;
    std::shared_ptr<engine::ManualClock> clock
        = std::make_shared<engine::ManualClock>(*engine::DateTime::fromParts({ 2026, 3, 10, 8, 0, 0 }, engine::DateTimeKind::Utc));

private:
    void open();

    ScratchDirectory m_saves;
    std::shared_ptr<engine::KeyValueStore> m_store;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
};

}
