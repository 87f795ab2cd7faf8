// Renders 1,500 ring parts and a full UI canvas offscreen at 1080 x 1920 and splits each frame's time into
// our CPU work (scene walk and instance lists, UI batching), the time spent inside GL calls (uploads and
// driver work), and the GPU/driver time that glFinish waits for. Counts heap allocations per frame after warm-up with a
// replaced operator new.
#include "support/AllocationCounter.h"

#include "support/OffscreenWindow.h"

#include "frontend/Renderer.h"

#include "engine/Camera.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <epoxy/gl.h>
#include <new>


namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// Multiplied by kPartsPerSpring this gives the number of ring parts drawn, 50 * 30 = 1,500;
// changing either constant makes the results incomparable with earlier runs.
constexpr int kSprings = 50;
constexpr int kPartsPerSpring = 30;

// Lays the springs out in 5 rows of 10: x runs from -6 to 5.7 in steps of 1.3 and z from -2 to 8
// in steps of 2.5. Spring 23, for example, is in column 3 of row 2, at x = -2.1, z = 3.
void buildScene(World& world)
{
    auto& camera = world.createObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({ 0, 12, -14 });
    camera.transform().setRotation(eulerDegrees(40, 0, 0));
    camera.addComponent<Camera>();
    // Made once, outside the loops, so all the parts share one mesh, while the parts of a spring
    // share that spring's own material.
    auto mesh = makeRingSegment(0.32f, 0.5f, 0.07f, 360, 20);
    for (int s = 0; s < kSprings; ++s) {
        // Red climbs with the index, from 0.2 to 0.935 at spring 49, so no two springs have the
        // same colour; a count above 54 would push it past 1.
        auto material = makeMaterial("spring", { 0.2f + 0.015f * static_cast<float>(s), 0.5f, 0.8f, 1 });
        auto& spring = world.createObject("Spring");
        spring.transform().setPosition({ -6.0f + static_cast<float>(s % 10) * 1.3f, 0, -2.0f + static_cast<float>(s / 10) * 2.5f });
        for (int p = 0; p < kPartsPerSpring; ++p) {
            auto& part = world.createObject("springPart", spring);
            // Dividing by one less than the count puts the last part at exactly 180 degrees. The
            // parts form a half circle of radius 1 from z = 1 over y = 1 to z = -1, each turned
            // about x by its own angle.
            float theta = glm::radians(180.0f * static_cast<float>(p) / (kPartsPerSpring - 1));
            part.transform().setLocalPosition({ 0, std::sin(theta), std::cos(theta) });
            part.transform().setLocalRotation(glm::angleAxis(theta, glm::vec3(1, 0, 0)));
            part.addComponent<MeshRenderer>(mesh, material);
        }
    }
}

// Passes one point for both anchors, so the element hangs from a single point of its parent.
// Returns the object so that the caller can add the component that draws or reacts.
GameObject& uiRect(World& world, GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size)
{
    auto& object = world.createObject("Ui", parent);
    auto& rect = object.addComponent<UiRect>();
    rect.setAnchors(anchor, anchor);
    rect.position = position;
    rect.size = size;
    return object;
}

void buildCanvas(World& world)
{
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& top = uiRect(world, canvas, { 0.5f, 1 }, { 0, -150 }, { 1000, 240 });
    top.addComponent<UiImage>().shape = UiShape::RoundedRectangle;
    auto& title = uiRect(world, top, { 0.5f, 0.5f }, { 0, 0 }, { 900, 200 });
    title.addComponent<UiText>().text = "Level 42  -  01:23";
    for (int i = 0; i < 7; ++i) {
        // Seven slots 150 apart, centred on the anchor: slot 0 is at -450, slot 3 at 0 and slot 6
        // at 450.
        auto& slot = uiRect(world, canvas, { 0.5f, 0 }, { -450.0f + 150.0f * static_cast<float>(i), 500 }, { 130, 130 });
        slot.addComponent<UiImage>().shape = UiShape::Circle;
    }
    const char* sprites[] = { "heart", "coin", "star", "play", "close", "check" };
    for (int i = 0; i < 24; ++i) {
        // A grid of 6 columns and 4 rows: button 23 is in column 5 of row 3, at (970, 600). The
        // sprite is picked by the same i % 6, so each column repeats one icon.
        auto& button = uiRect(world, canvas, { 0, 0 }, { 120.0f + 170.0f * static_cast<float>(i % 6), 120.0f + 160.0f * static_cast<float>(i / 6) }, { 150, 130 });
        auto& image = button.addComponent<UiImage>();
        image.shape = UiShape::RoundedRectangle;
        button.addComponent<UiButton>();
        auto& icon = uiRect(world, button, { 0.5f, 0.7f }, { 0, 0 }, { 60, 60 });
        auto& sprite = icon.addComponent<UiImage>();
        sprite.shape = UiShape::Sprite;
        sprite.sprite = sprites[i % 6];
        auto& label = uiRect(world, button, { 0.5f, 0.2f }, { 0, 0 }, { 150, 50 });
        label.addComponent<UiText>().text = "Buy 250";
    }
    auto& slider = uiRect(world, canvas, { 0.5f, 1 }, { 0, -360 }, { 700, 60 });
    slider.addComponent<UiSlider>().setValue(0.4f);
    auto& paragraph = uiRect(world, canvas, { 0.5f, 1 }, { 0, -520 }, { 900, 220 });
    auto& text = paragraph.addComponent<UiText>();
    text.text = "Tap a spring to send it to a free slot. Three of one colour merge and clear.";
    text.fontSize = 44;
}

// Keeps the fraction, so a phase of 250 microseconds counts as 0.25 instead of being cut to 0.
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_RenderRingsAndCanvas(benchmark::State& state)
{
    // Declared before the renderer, so it is destroyed after it and the GL context outlives the
    // objects that use it. Without a window there is nothing to measure.
    std::unique_ptr<frontend::Window> window = bench::openOffscreenWindow(state, kWidth, kHeight);
    if (!window)
        return;
    frontend::Renderer renderer;
    World world({ .screenSize = { kWidth, kHeight } });
    buildScene(world);
    buildCanvas(world);
    // The world is stepped only here, never in the timed loop, so every measured frame draws the
    // same unchanged scene.
    world.step(1.0f / 60);
    // Warm-up frames, so that first-use work and buffer growth stay out of the averages and the
    // allocation count.
    for (int i = 0; i < 10; ++i) {
        renderer.render(world, { kWidth, kHeight });
        glFinish();
    }
    double prepareMs = 0, submitMs = 0, finishMs = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::allocationCount();
        auto t0 = Clock::now();
        // Must come before submit(), which draws what this gathers; the split is what lets our own
        // work be timed apart from the GL calls.
        renderer.prepare(world);
        prepareMs += millisecondsSince(t0);
        auto t1 = Clock::now();
        renderer.submit({ kWidth, kHeight });
        submitMs += millisecondsSince(t1);
        allocations += bench::allocationCount() - before;
        auto t2 = Clock::now();
        // Waits until the frame is complete, so its leftover work cannot spill into the next
        // frame's timings. The allocation count is already taken by now.
        glFinish();
        finishMs += millisecondsSince(t2);
    }
    // Turns the sums into means per frame: 150 allocations over 300 frames would show as 0.5.
    auto frames = static_cast<double>(state.iterations());
    // Our code: the scene walk, instance lists and UI batching.
    state.counters["ours_walk_batch_ms"] = prepareMs / frames;
    // Inside the GL calls: buffer uploads and the driver's work (llvmpipe shades vertices in the draw call).
    state.counters["driver_gl_calls_ms"] = submitMs / frames;
    // What glFinish still waits for: rasterisation on llvmpipe's threads.
    state.counters["gpu_finish_ms"] = finishMs / frames;
    // Only what prepare() and submit() allocate: the benchmark's own bookkeeping is not ours.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // Read once after the loop; the scene does not change, so the last frame's figures stand for
    // all of them.
    state.counters["instances"] = static_cast<double>(renderer.stats().instances);
    state.counters["ui_quads"] = static_cast<double>(renderer.stats().uiQuads);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
}

}

// A fixed count keeps the library from choosing its own by calling the function again with more
// iterations, which would rebuild window and scene each time.
BENCHMARK(BM_RenderRingsAndCanvas)->Iterations(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
