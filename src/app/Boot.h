// Boot: the framework's composition root. Before the first scene loads it makes the start object
// "SceneContext" (kept across scene loads), whose container context runs the framework's installers and
// starts the container; the container makes the boot loader, which runs the registered waiters from the
// first frame on. Each step, and each scene load after it, is noted in the boot journal and the log.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

void bootFramework(engine::World& world);

// The boot's steps so far, for the developer overlay; empty before bootFramework().
std::vector<std::string> bootSteps(const engine::World& world);

}
