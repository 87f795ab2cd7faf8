// ShippedGame: the shipped scenes on a real store file and a manual clock that outlive each World, so a test
// plays as a player does: start the game, tap through the pick, close it, move the clock, start it again.
//
// Each open() is a new start: a new World over the store file as the last close() wrote it, the scenes the
// game registers, one scene loaded and two frames stepped. Values a test sets before open() go through
// prepare(), which writes the file, so the next start reads them as it would read a player's saves. The clock
// is two hours east of UTC, so a value read on the wrong clock is off by two hours. setSeed() and setBoot()
// shape the following starts as the program's --seed and its boot of the run's services do.
#pragma once

#include "support/ScratchDirectory.h"

#include "sdk/LocalNotifications.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace play {
class SpringAccounting;
}

namespace testsupport {

class ShippedGame {
public:
    explicit ShippedGame(float frameSeconds = 1.0f / 60.0f);
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // Changes the saves between starts, on the file itself. Only while the game is closed.
    void prepare(const std::function<void(engine::KeyValueStore&)>& change);
    // A player at `level` with the first-run balances, as content::storePlayerAtLevel writes one.
    void prepareAtLevel(int level);
    // From the next start on, each start gets the local-notification service as the program makes one: its
    // schedule kept in a file in the scratch directory, so what one start scheduled the next one finds, and
    // answering with `options` (the permission, the API level). Without it each start schedules in a
    // service of its own in memory. Only while the game is closed.
    void keepNotifications(sdk::LocalNotifications::Options options = {});
    // The service of the running start, or of the last one once it closed (after keepNotifications only).
    sdk::LocalNotifications& notifications();
    std::filesystem::path notificationsFile() const { return m_directory / "notifications.json"; }

    // The random seed of the following starts, as --seed gives the program (1 until set).
    void setSeed(std::uint64_t seed) { m_seed = seed; }
    // Runs in a build pass of each following start, before its scene loads: the run's services as the program
    // boots them, e.g. testing_support::bootAds for the ads over the mediation stand-in. Empty: none.
    void setBoot(std::function<void(engine::World&)> boot) { m_boot = std::move(boot); }

    // Starts the game into `scene` (a failed load fails the test).
    void open(const std::string& scene);
    // Quits as closing the window does: the World shuts down and the store is written out.
    void close();
    // close() then open() of the scene that was last opened.
    void restart();
    bool isOpen() const { return m_world != nullptr; }

    engine::World& world() { return *m_world; }
    engine::HeadlessRunner& runner() { return *m_runner; }
    engine::KeyValueStore& store() { return m_world->store(); }
    engine::ManualClock& clock() { return *m_clock; }
    const std::filesystem::path& storeFile() const { return m_storeFile; }

    void step(int frames = 1) { m_runner->step(frames); }
    void stepSeconds(double seconds) { m_runner->stepSeconds(seconds); }
    // Steps until `scene` is the active one and has its canvas, as the loading scene hands over; false when
    // it is not reached within `maxFrames`.
    bool reach(const std::string& scene, int maxFrames = 240);
    // The back key (Escape on a desktop, the Android back key) pressed once, as the device delivers it, and
    // the frame that reads it.
    void pressBack();
    // Moves the device clock while the game runs, then lets a frame see it.
    void jump(engine::TimeSpan span);

    // The active object of that name (or path), or null.
    engine::GameObject* find(const std::string& name);
    bool shown(const std::string& name) { return find(name) != nullptr; }
    // The component T the scene placed on the active object `name` (or path), or null: for the cases that
    // drive a placed component where no control reaches it.
    template<class T>
    T* placed(const std::string& name)
    {
        engine::GameObject* object = find(name);
        return object ? object->getComponent<T>() : nullptr;
    }
    // Taps the active object of that name at its own screen point through the pick, then steps two frames.
    // Fails the test when there is no such object or the pick there hits something else.
    void tap(const std::string& name);
    // Closes the pop-ups that stand over the menu when it opens, as a player reads and closes them.
    void closeMenuPopUps();

    // The spring-accounting check of the running start (play/SpringAccounting.h): it watches every frame of
    // every start, and its first breach fails the test with the report and stops the start's frames.
    play::SpringAccounting& accounting() { return *m_accounting; }
    // Off for a test that breaks the game on purpose and reads the breach from accounting() itself.
    bool failOnBreach { true };
    // Where the following starts read levels/NNN.json from: the shipped data when empty, or a fixture set for
    // a test that needs a level exactly as it is written there.
    std::filesystem::path gameData;

    engine::CapturingLog log;
    // The starts after it is set are developer runs (--dev): the scenes carry the debug level panel.
    bool developerRun { false };

private:
    ScratchDirectory m_directory;
    std::filesystem::path m_storeFile;
    std::shared_ptr<engine::ManualClock> m_clock;
    float m_frameSeconds;
    std::uint64_t m_seed { 1 };
    std::function<void(engine::World&)> m_boot;
    std::string m_scene;
    std::optional<sdk::LocalNotifications::Options> m_notificationOptions;
    std::shared_ptr<sdk::LocalNotifications> m_notifications;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::shared_ptr<play::SpringAccounting> m_accounting;
};

}
