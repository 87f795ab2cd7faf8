// AdsBoot: the run's ads in a test World, through the installers the program boots with: the framework's
// core, the analytics hub, the mediation stand-in and the ad adapter, and the boot loader that starts them.
//
// answeringScript() is the stand-in as unattended tests want it: every load fills at once and every placard
// closes itself as soon as it may (a rewarded one after its reward). Tests that tap the placards, or want
// no-fill or failures, change the script.
#pragma once

#include "sdk/mediation/MediationScript.h"

#include <string>

namespace engine {
class World;
}
namespace sdk {
class MediationSdk;
}

namespace testing_support {

sdk::MediationScript answeringScript();
// Call inside a scene build or a World::build pass; the container starts when the pass ends. A non-empty
// internetCheckUrl is the page the internet probe asks (a loopback server of the test).
void bootAds(engine::World& world, const sdk::MediationScript& script = answeringScript(), const std::string& internetCheckUrl = {});
// The stand-in of a booted World, or null.
sdk::MediationSdk* mediationOf(engine::World& world);

}
