// Boot: the framework's composition root. Before the first scene loads it makes the start object
// "SceneContext" (kept across scene loads), whose container context runs the framework's installers and
// starts the container; the container makes the boot loader, which runs the registered waiters from the
// first frame on (the ads' waiter starts the mediation SDK). Each step, and each scene load after it, is
// noted in the boot journal and the log.
//
// The platform's SDKs are the stand-ins of src/sdk: the Firebase one reads the remote-config template the
// settings name (a file, or an https address; http only on the loopback host), by default the one shipped
// in the game's data as remote_config.json. The analytics backends (Facebook, Firebase, AppsFlyer, the
// in-house endpoint, ByteBrew) write every call of theirs as JSON lines (sdk/analytics/AnalyticsSdks.h);
// the AppsFlyer developer key, the in-house endpoint's address and key come from the environment:
// $COILIX_APPSFLYER_DEV_KEY, $COILIX_INHOUSE_URL, $COILIX_INHOUSE_KEY (never compiled in, never logged).
#pragma once

#include "sdk/mediation/MediationScript.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct BootSettings {
    // The game's data (holds remote_config.json).
    std::filesystem::path gameData;
    // The remote-config template, a file or an address; the shipped one when empty.
    std::string remoteConfig;
    // Where the analytics SDK stand-ins write what each backend was handed ($XDG_STATE_HOME/coilix/analytics
    // for the program); in memory only when empty.
    std::optional<std::filesystem::path> analyticsLogDir;
    // The in-house collector's queue file. With it, and an in-house address in $COILIX_INHOUSE_URL, in-house
    // events are also posted to that collector; without either they are only written to the log.
    std::optional<std::filesystem::path> collectorQueueFile;
    // How the stand-in of the mediation SDK answers, with the ad adapter's key and ad unit ids.
    sdk::MediationScript ads;
};

void bootFramework(engine::World& world, const BootSettings& settings = {});

// Each ad unit's state and retries, the cooldowns and the last SDK reports, for the developer overlay;
// empty before the ads exist.
std::vector<std::string> adsLines(engine::World& world);

// The boot's steps so far, for the developer overlay; empty before bootFramework().
std::vector<std::string> bootSteps(const engine::World& world);

// The last analytics events, as "Event <name> [<mask>] -> <backend>, ...", for the developer overlay.
std::vector<std::string> analyticsEventLines(engine::World& world);

// Each value remote config may tune, as "<key> = <value> (<source>)", for the developer overlay; empty
// before the Firebase manager exists.
std::vector<std::string> remoteValueLines(engine::World& world);

// The in-house collector for the developer overlay: its host, events queued and the last answer, or that
// none is configured; empty before bootFramework().
std::vector<std::string> collectorLines(engine::World& world);

}
