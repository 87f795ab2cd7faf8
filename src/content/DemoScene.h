// DemoScene: a small scene that shows the runtime working: a spinning object, a routine and a scheduled call,
// springs drawn as ring parts on arcs under the main camera, and a UI panel whose button plays a sound, an
// animation and a particle burst.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

inline constexpr const char* kDemoScene = "Demo";

void registerDemoScene(engine::World& world);
// One line naming what the demo did so far: frames, spin, beats, whether the routine finished.
std::string demoSummary(engine::World& world);

}
