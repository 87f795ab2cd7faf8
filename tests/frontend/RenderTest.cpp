#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"

#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
};

// A red box in front of the camera on a blue background, a green panel at the bottom with a white label.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Renderer> renderer;
    World world { { .screenSize = { kWidth, kHeight } } };
    std::vector<std::uint8_t> pixels;

    void SetUp() override
    {
        std::string error;
        frontend::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        window = frontend::Window::open(options, true, error);
        ASSERT_NE(window, nullptr) << error;
        renderer = std::make_unique<frontend::Renderer>();

        auto& cameraObject = world.createObject("Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({ 0, 0, -10 });
        cameraObject.addComponent<Camera>().setBackgroundColor({ 0, 0, 1, 1 });
        auto& box = world.createObject("Box");
        box.transform().setLocalScale({ 3, 3, 3 });
        box.addComponent<MeshRenderer>(makeMesh(MeshShape::Box), makeMaterial("red", { 1, 0, 0, 1 }, false));

        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto& panel = world.createObject("Panel", canvas);
        auto& rect = panel.addComponent<UiRect>();
        rect.setAnchors({ 0, 0 }, { 1, 0 });
        rect.pivot = { 0.5f, 0 };
        rect.size = { 0, 300 };
        auto& image = panel.addComponent<UiImage>();
        image.color = { 0, 1, 0, 1 };
        auto& label = world.createObject("Label", panel);
        label.addComponent<UiRect>().fillParent();
        auto& text = label.addComponent<UiText>();
        text.text = "IIIIIIII";
        text.fontSize = 200;
        world.step(1.0f / 60);
    }

    Pixel at(int x, int yFromBottom) const
    {
        std::size_t i = (static_cast<std::size_t>(kHeight - 1 - yFromBottom) * kWidth + static_cast<std::size_t>(x)) * 4;
        return { pixels[i], pixels[i + 1], pixels[i + 2] };
    }
    void render()
    {
        renderer->render(world, { kWidth, kHeight });
        frontend::Renderer::readPixels({ kWidth, kHeight }, pixels);
    }
};

void expectNear(Pixel actual, Pixel expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.r, expected.r, 12);
    EXPECT_NEAR(actual.g, expected.g, 12);
    EXPECT_NEAR(actual.b, expected.b, 12);
}

}

TEST_F(RenderTest, ObjectBackgroundAndUiLandWhereTheyShould)
{
    render();
    if (const char* keep = std::getenv("COILIX_KEEP_RENDER"))
        frontend::writePng(keep, kWidth, kHeight, pixels);
    expectNear(at(kWidth / 2, kHeight / 2), { 255, 0, 0 }, "box at the centre");
    expectNear(at(5, kHeight - 5), { 0, 0, 255 }, "background in the top corner");
    expectNear(at(3, 3), { 0, 255, 0 }, "panel at the bottom left");
    // The label's glyphs are white somewhere across the panel's middle row.
    int white = 0;
    for (int x = 0; x < kWidth; ++x) {
        Pixel p = at(x, 37);
        white += p.r > 200 && p.g > 200 && p.b > 200;
    }
    EXPECT_GT(white, 10);
    EXPECT_GE(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->stats().instances, 1u);
}

TEST_F(RenderTest, HiddenRendererAndInactivePanelAreNotDrawn)
{
    world.find("Box")->getComponent<MeshRenderer>()->setVisible(false);
    world.find("Canvas/Panel") ? world.find("Canvas/Panel")->setActive(false) : world.find("Panel")->setActive(false);
    render();
    expectNear(at(kWidth / 2, kHeight / 2), { 0, 0, 255 }, "background where the box was");
    expectNear(at(3, 3), { 0, 0, 255 }, "background where the panel was");
    EXPECT_EQ(renderer->stats().instances, 0u);
}
