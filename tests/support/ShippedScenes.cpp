/*
 * Drives the shipped scenes for a test. A start builds the store, the World and its runner and
 * registers the scenes but loads none, so load() comes before find() or tap() has anything to
 * reach. Failures come back as error results, and load() and tap() step frames themselves, so the
 * caller sees the game after it has reacted. restart() replaces the store, World and runner, so
 * references taken from them earlier are dead afterwards.
 */
#include "ShippedScenes.h"

#include "content/AutoplayBot.h"
#include "content/GameScenes.h"
#include "content/MainMenuScene.h"
#include "game/level/GameManager.h"

namespace testsupport {

ShippedScenes::ShippedScenes()
{
    open();
}

ShippedScenes::~ShippedScenes()
{
    m_world->shutdown();
}

void ShippedScenes::open()
{
    m_store = std::make_shared<engine::KeyValueStore>(storeFile());
    m_world = std::make_unique<engine::World>(engine::WorldSettings { .store = m_store, .clock = clock });
    m_runner = std::make_unique<engine::HeadlessRunner>(*m_world, 1.0f / 60.0f);
    content::registerGameScenes(*m_world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
}

void ShippedScenes::restart()
{
    m_world->shutdown();
    // The runner refers to the World and the World shares the store, so they go in this order,
    // before open() reads the same file again.
    m_runner.reset();
    m_world.reset();
    m_store.reset();
    open();
}

engine::Result<void> ShippedScenes::load(const std::string& scene)
{
    if (auto loaded = m_world->loadScene(scene); !loaded)
        return loaded;
    m_runner->step(3);
    // A scene that hands over to another within those three frames counts as a failed load.
    if (m_world->activeScene() != scene)
        return engine::Error { "scene \"" + scene + "\" was left for \"" + m_world->activeScene() + "\" at once" };
    return {};
}

engine::Result<void> ShippedScenes::tap(const std::string& name)
{
    engine::GameObject* object = find(name);
    if (!object)
        return engine::Error { "no shown object \"" + name + "\" to tap" };
    if (auto tapped = m_runner->tapObject(*object); !tapped)
        return tapped;
    m_runner->step(2);
    return {};
}

void ShippedScenes::closeMenuPopUps()
{
    // Passes repeat until one closes nothing, so a control whose tap failed gets another try after
    // a different pop-up has gone.
    for (bool closed = true; closed;) {
        closed = false;
        for (const char* close : content::kMenuPopUpCloseControls) {
            if (find(close) && tap(close))
                closed = true;
        }
    }
}

engine::Result<void> ShippedScenes::winLevel(double maxSeconds, const std::function<void()>& eachFrame)
{
    auto* manager = component<GameManager>("GameManager");
    if (!manager)
        return engine::Error { "no level is open (no \"GameManager\" shown)" };
    content::AutoplayBot bot(*m_runner);
    // At 60 frames per second the default 120 seconds allow 7200 frames.
    const int frames = static_cast<int>(maxSeconds * 60);
    const bool won = m_runner->stepUntil([&] {
        if (eachFrame)
            eachFrame();
        // A loss ends the stepping too, so the result alone does not mean a win and won() is asked
        // again below.
        if (manager->failedOnce)
            return true;
        // The bot acts on one frame in ten, six times per second of play.
        if (m_world->time().frameCount() % 10 == 0)
            bot.act();
        return manager->won();
    }, frames);
    if (won && manager->won())
        return {};
    return engine::Error { std::string(manager->failedOnce ? "the level was lost" : "the level was not won in time") + " with "
        + std::to_string(manager->Merged) + " of " + std::to_string(manager->HowMuchToMerge) + " springs cleared after "
        + std::to_string(bot.taps()) + " taps" };
}

}
