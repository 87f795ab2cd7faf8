// Game: the one Coilix game, as every way of running it starts it: a World on the player's store and the
// game's clock, the shipped scenes registered by name, and "LoadingScene" loaded as at an application start
// (the very first start goes on into level 1, later starts into "MainMenu").
//
// The window, --headless, play scripts, the built-in player and the program's tests all run this game; only
// the runtime demo (--demo) is something else. With a start level (--level N), once the start has settled
// into its first scene, and a first start has written its first-run values, "MyLevel" is stored as N and
// "MainGamePlay" is loaded, as the debug level input would. The level editor (--edit) is this game too, started
// in its own scene: its play-tests are the game's gameplay scene on the editor's layout.
#pragma once

#include "MovableClock.h"

#include "editor/EditorSession.h"

#include "engine/KeyValueStore.h"
#include "engine/Result.h"
#include "engine/World.h"
#include "sdk/DesktopNotifier.h"
#include "sdk/LocalNotifications.h"
#include "sdk/mediation/MediationScript.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace app {

struct GameSetup {
    std::shared_ptr<engine::KeyValueStore> store;
    // Holds levels/NNN.json and the configuration.
    std::filesystem::path gameData;
    std::uint64_t seed { 1 };
    engine::TimeSpan clockShift {};
    // The system clock when empty; tests give a manual one so that runs repeat exactly.
    std::shared_ptr<const engine::Clock> baseClock;
    std::optional<int> startLevel;
    bool demo { false };
    // A developer run (--dev): the scenes carry the debug level panel.
    bool developer { false };
    // The remote-config template (a file or an address); the one in gameData when empty.
    std::string remoteConfig;
    // Where the analytics stand-ins write their logs; in memory only when empty (tests give a scratch one).
    std::optional<std::filesystem::path> analyticsLogDir;
    // The in-house collector's queue (in the data directory); no collector when empty.
    std::optional<std::filesystem::path> collectorQueueFile;
    // How the stand-in of the mediation SDK answers; when empty, gameData/ads/mediation.json (a file that
    // cannot be read is warned about and the game runs without ads).
    std::optional<sdk::MediationScript> ads;
    // A QA mode applied on top of the script (--ads).
    std::optional<sdk::AdsMode> adsMode;
    // The local-notification service the game schedules on; one in memory when empty.
    std::shared_ptr<sdk::LocalNotifications> notifications;
    // Due notifications are also shown on the desktop through it, when the program found a service.
    std::shared_ptr<sdk::DesktopNotifier> desktopNotifier;
    // The level editor (--edit): the run starts in the editor's scene on this level instead of the loading
    // scene, and its play-tests play the game's scenes.
    std::optional<editor::SessionOptions> editor;
};

class Game {
public:
    explicit Game(GameSetup setup);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world() { return *m_world; }
    MovableClock& clock() { return *m_clock; }
    engine::KeyValueStore& store() { return *m_store; }
    bool demo() const { return m_demo; }

    // Quits as closing the window does (the components' quit calls, then the write-out) and tears the
    // objects down. An error when the store could not be written; the changes stay pending in it.
    engine::Result<void> shutdown();

private:
    void jumpToLevel(int level);

    std::shared_ptr<engine::KeyValueStore> m_store;
    std::shared_ptr<MovableClock> m_clock;
    std::unique_ptr<engine::World> m_world;
    bool m_demo { false };
    bool m_shutDown { false };
};

}
