// FrontEnd: runs a World in a window: events, world.step(dt), audio sync, render, overlay, swap.
//
// Frame time comes from a steady clock, except with a screenshot requested, where every frame is 1/60 s
// so the picture is the same on every run. When the World asks for a target frame rate, vertical sync is
// turned off and the loop waits out the rest of each frame; otherwise vsync paces it. Without a display a
// screenshot run renders offscreen; a plain run needs a display and says so.
#pragma once

#include "Window.h"
#include "WindowOptions.h"

#include <chrono>
#include <functional>

namespace engine {
class World;
}

namespace frontend {

class FrontEnd {
public:
    FrontEnd(engine::World& world, WindowOptions options);
    // Returns the process exit code: 0 after a normal quit, 1 when the window or screenshot failed.
    int run();
    // Seconds on a monotonic clock; replaceable for tests.
    std::function<double()> clock;

private:
    engine::World& m_world;
    WindowOptions m_options;
};

int runWindowed(engine::World& world, const WindowOptions& options);

}
