// OffscreenWindow: the hidden window with a current GL context that the drawing benchmarks render into.
// Without one (no GL at all) the benchmark is skipped with the reason, and null comes back.
#pragma once

#include "frontend/Window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

inline std::unique_ptr<frontend::Window> openOffscreenWindow(benchmark::State& state, int width, int height)
{
    frontend::WindowOptions options;
    options.width = width;
    options.height = height;
    auto opened = frontend::Window::open(options, true);
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return nullptr;
    }
    return std::move(opened).value();
}

}
