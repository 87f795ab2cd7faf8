#include "frontend/DevOverlay.h"
#include "frontend/Renderer.h"
#include "frontend/Window.h"

#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

// The overlay draws through ImGui's own GL loader; this proves it works on the offscreen EGL context too.
TEST(DevOverlayTest, DrawsOverTheFrameOnlyWhenShown)
{
    frontend::WindowOptions options;
    options.width = 320;
    options.height = 240;
    auto opened = frontend::Window::open(options, true);
    ASSERT_TRUE(testing_support::succeeded(opened));
    auto window = std::move(opened).value();
    frontend::Renderer renderer;
    frontend::DevOverlay overlay(window->sdlWindow(), window->glContext());
    engine::World world({ .screenSize = { 320, 240 } });
    world.step(1.0f / 60);

    auto frame = [&](bool shown) {
        overlay.setVisible(shown);
        renderer.render(world, { 320, 240 });
        overlay.frameTime(1.0f / 50);
        overlay.draw(world, renderer.stats());
        std::vector<std::uint8_t> pixels;
        frontend::Renderer::readPixels({ 320, 240 }, pixels);
        return pixels;
    };
    auto hidden = frame(false);
    frame(true); // ImGui lays a new window out on its first frame
    auto shown = frame(true);
    int changed = 0;
    for (std::size_t i = 0; i < hidden.size(); i += 4)
        changed += hidden[i] != shown[i] || hidden[i + 1] != shown[i + 1] || hidden[i + 2] != shown[i + 2];
    EXPECT_GT(changed, 500);
    EXPECT_NEAR(overlay.framesPerSecond(), 50.0f, 0.01f);
}
