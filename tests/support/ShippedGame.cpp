/*
 * Runs the shipped game over a save file and a hand-moved clock that both outlive the World, so a
 * test can close the game, start it again and find what the earlier run saved. Saves and
 * notification options are changed only while it is closed. open() builds everything that lives
 * for one run, close() takes it down, and the tapping and waiting helpers need a run in progress.
 */
#include "support/ShippedGame.h"
#include "support/Succeeded.h"

#include "content/GameScenes.h"
#include "content/MainMenuScene.h"
#include "game/meta/NotificationCenter.h"
#include "play/SpringAccounting.h"

#include <gtest/gtest.h>

namespace testsupport {

ShippedGame::ShippedGame(float frameSeconds)
    : m_storeFile(m_directory / "prefs.sqlite")
    , m_clock(std::make_shared<engine::ManualClock>(*engine::DateTime::fromParts({ 2026, 3, 10, 8, 0, 0 }, engine::DateTimeKind::Utc)))
    , m_frameSeconds(frameSeconds)
{
    // The clock starts at 8:00 UTC, so the game's local time is 10:00.
    m_clock->setLocalOffset(engine::TimeSpan::fromHours(2));
}

ShippedGame::~ShippedGame()
{
    close();
}

void ShippedGame::prepare(const std::function<void(engine::KeyValueStore&)>& change)
{
    ASSERT_FALSE(isOpen()) << "the saves are changed between starts, not under a running game";
    // This store lives only for the call, so the change has to reach the file here, where the next
    // open() reads it.
    engine::KeyValueStore file(m_storeFile);
    change(file);
    const auto written = file.writeOut();
    ASSERT_TRUE(written) << written.error();
}

void ShippedGame::prepareAtLevel(int level)
{
    prepare([level](engine::KeyValueStore& store) { content::storePlayerAtLevel(store, level); });
}

void ShippedGame::keepNotifications(sdk::LocalNotifications::Options options)
{
    ASSERT_FALSE(isOpen()) << "the notification service is made at a start";
    m_notificationOptions = options;
}

sdk::LocalNotifications& ShippedGame::notifications()
{
    EXPECT_TRUE(m_notifications) << "keepNotifications() was not called before the start";
    // The test has already failed here; a stand-alone service still gives the caller a valid
    // reference.
    if (!m_notifications)
        m_notifications = std::make_shared<sdk::LocalNotifications>(sdk::LocalNotifications::Options {});
    return *m_notifications;
}

void ShippedGame::open(const std::string& scene)
{
    ASSERT_FALSE(isOpen()) << "the game is already running";
    m_scene = scene;
    engine::WorldSettings settings;
    // Each start makes a new store on the same file but shares the one clock, so game time carries
    // on across a restart.
    settings.store = std::make_shared<engine::KeyValueStore>(m_storeFile);
    settings.clock = m_clock;
    settings.seed = m_seed;
    m_world = std::make_unique<engine::World>(std::move(settings));
    m_runner = std::make_unique<engine::HeadlessRunner>(*m_world, m_frameSeconds);
    m_accounting = play::SpringAccounting::watch(*m_runner, [this](const play::Breach& breach) {
        // Read at each breach, so a test can switch it during a run.
        if (failOnBreach)
            ADD_FAILURE() << breach.report();
    });
    if (m_notificationOptions) {
        m_notifications = std::make_shared<sdk::LocalNotifications>(*m_notificationOptions, notificationsFile());
        NotificationCenter::install(*m_world, m_notifications);
    }
    content::GameSceneOptions options = content::gameSceneOptions(gameData.empty() ? std::filesystem::path(COILIX_SOURCE_DIR) / "data" : gameData);
    options.developer = developerRun;
    content::registerGameScenes(*m_world, options);
    // The boot hook gets its own build pass before the first scene loads, so what it adds is there
    // from that scene's start.
    if (m_boot)
        m_world->build([this] { m_boot(*m_world); });
    ASSERT_TRUE(testing_support::succeeded(m_world->loadScene(scene)));
    m_runner->step(2);
    ASSERT_EQ(m_world->activeScene(), scene);
}

void ShippedGame::close()
{
    if (!m_world)
        return;
    // The World shuts down while its runner still exists, then the parts go in the reverse order
    // of their making. The notification service is kept, so a test can still read it after the
    // close.
    m_world->shutdown();
    m_accounting.reset();
    m_runner.reset();
    m_world.reset();
}

void ShippedGame::restart()
{
    close();
    open(m_scene);
}

void ShippedGame::jump(engine::TimeSpan span)
{
    m_clock->advance(span);
    step();
}

bool ShippedGame::reach(const std::string& scene, int maxFrames)
{
    // The scene's name alone is not enough: its "Canvas" has to be found as well.
    return m_runner->stepUntil([&] { return m_world->activeScene() == scene && m_world->find("Canvas"); }, maxFrames);
}

void ShippedGame::pressBack()
{
    m_world->input().pushBackKey();
    m_runner->step();
}

engine::GameObject* ShippedGame::find(const std::string& name)
{
    return m_world->find(name);
}

void ShippedGame::tap(const std::string& name)
{
    engine::GameObject* object = find(name);
    ASSERT_NE(object, nullptr) << "no active object \"" << name << "\" to tap in " << m_world->activeScene();
    const auto tapped = m_runner->tapObject(*object);
    ASSERT_TRUE(tapped) << tapped.error();
    m_runner->step(2);
}

void ShippedGame::closeMenuPopUps()
{
    // Closing one pop-up can bring up another whose control was already passed in the list, so
    // passes repeat until one finds nothing to close.
    for (bool closed = true; closed;) {
        closed = false;
        for (const char* close : content::kMenuPopUpCloseControls) {
            if (find(close)) {
                tap(close);
                closed = true;
            }
        }
    }
}

}
