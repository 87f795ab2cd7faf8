#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/ShaderProgram.h"
#include "frontend/Window.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

// Channels are held as int, so a sum of all three, up to 765, and comparisons with thresholds need
// no casts.
struct Pixel {
    int r, g, b;
};

// A red box in front of the camera on a blue background, a green panel at the bottom with a white label.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    // Members are destroyed in reverse order, so the renderer goes before the window it was
    // created under. Keep this order.
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Renderer> renderer;
    World world { { .screenSize = { kWidth, kHeight } } };
    std::vector<std::uint8_t> pixels;

    void SetUp() override
    {
        frontend::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = frontend::Window::open(options, true);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // window or renderer.
        ASSERT_TRUE(testing_support::succeeded(opened));
        window = std::move(opened).value();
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
        // The anchors span the full width of the bottom edge, so a width of 0 adds nothing to that
        // span. With the pivot on the lower edge the panel grows upwards: 300 units x 0.25 = 75
        // pixel rows.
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
        // The step comes after all objects exist and before the first render, so tests can call
        // render() directly.
        world.step(1.0f / 60);
    }

    // The buffer holds rows from the top, four bytes per pixel, while callers count y from the
    // bottom. For at(3, 3) the row is 480 - 1 - 3 = 476 and the byte index (476 * 270 + 3) * 4 =
    // 514092. Valid only after render() has filled the buffer, and for coordinates inside the
    // window, as nothing checks the range.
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

// A channel may differ by up to 12 either way, so 243 passes for 255 and 242 does not. The trace
// names the sampled spot in a failure, since the line reported is the one in here.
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
    // The picture is written to disk only when the variable names a file, so that a failing layout
    // can be looked at.
    if (const char* keep = std::getenv("COILIX_KEEP_RENDER"))
        frontend::writePng(keep, kWidth, kHeight, pixels);
    expectNear(at(kWidth / 2, kHeight / 2), { 255, 0, 0 }, "box at the centre");
    expectNear(at(5, kHeight - 5), { 0, 0, 255 }, "background in the top corner");
    expectNear(at(3, 3), { 0, 255, 0 }, "panel at the bottom left");
    // The label's glyphs are white somewhere across the panel's middle row.
    int white = 0;
    // Row 37 is the middle of the panel's 75 rows. All three channels must exceed 200, which
    // neither the green panel nor the blue background can meet, so only glyph pixels count.
    for (int x = 0; x < kWidth; ++x) {
        Pixel p = at(x, 37);
        white += p.r > 200 && p.g > 200 && p.b > 200;
    }
    EXPECT_GT(white, 10);
    EXPECT_GE(renderer->stats().drawCalls, 2);
    // Just the box counts as an instance: the panel and label are drawn too, yet the number stays
    // 1.
    EXPECT_EQ(renderer->stats().instances, 1u);
}

TEST_F(RenderTest, HiddenRendererAndInactivePanelAreNotDrawn)
{
    // Both changes come after SetUp's step and no further step follows, so the renderer has to
    // honour the current visibility and active state when it draws.
    world.find("Box")->getComponent<MeshRenderer>()->setVisible(false);
    world.find("Canvas")->transform().find("Panel")->gameObject().setActive(false);
    render();
    expectNear(at(kWidth / 2, kHeight / 2), { 0, 0, 255 }, "background where the box was");
    expectNear(at(3, 3), { 0, 0, 255 }, "background where the panel was");
    EXPECT_EQ(renderer->stats().instances, 0u);
}

namespace {

struct WindowSize {
    int width, height;
    // Half of 400 is 200 units: 200 x 0.25 = 50 pixels, and 200 / 3 = 66.7, rounded to 67.
    int panelHalf; // a 400 x 400 reference panel in pixels / 2 at this size
};

class UiSizeTest : public ::testing::TestWithParam<WindowSize> { };

}

// The canvas scales with the window: a centred 400-pixel panel is 100 pixels at 270 x 480 (scale 0.25) and
// 133 at 480 x 480 (scale 1/3), always centred.
TEST_P(UiSizeTest, PanelScalesWithTheWindow)
{
    const WindowSize size = GetParam();
    frontend::WindowOptions options;
    options.width = size.width;
    options.height = size.height;
    auto opened = frontend::Window::open(options, true);
    ASSERT_TRUE(testing_support::succeeded(opened));
    auto window = std::move(opened).value();
    // The expected positions assume the window got exactly the size asked for, so any other size
    // ends the test here.
    ASSERT_EQ(window->pixelSize(), glm::ivec2(size.width, size.height));
    frontend::Renderer renderer;
    World world({ .screenSize = { static_cast<float>(size.width), static_cast<float>(size.height) } });
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& panel = world.createObject("Panel", canvas);
    panel.addComponent<UiRect>().size = { 400, 400 };
    panel.addComponent<UiImage>().color = { 1, 1, 0, 1 };
    world.step(1.0f / 60);
    renderer.render(world, { size.width, size.height });
    std::vector<std::uint8_t> pixels;
    frontend::Renderer::readPixels({ size.width, size.height }, pixels);
    // Reads the first of a pixel's four bytes, with y from the bottom. The panel is yellow, so red
    // alone tells it from what surrounds it.
    auto red = [&](int x, int y) { return pixels[(static_cast<std::size_t>(size.height - 1 - y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x)) * 4]; };
    int cx = size.width / 2;
    int cy = size.height / 2;
    EXPECT_GT(red(cx, cy), 240);
    // The 3-pixel margin absorbs rounding of the panel's edge. At 270 x 480 the centre is (135,
    // 240): (182, 287) must lie inside the panel, while (188, 240) and (135, 187) must lie
    // outside.
    EXPECT_GT(red(cx + size.panelHalf - 3, cy + size.panelHalf - 3), 240);
    EXPECT_LT(red(cx + size.panelHalf + 3, cy), 60);
    EXPECT_LT(red(cx, cy - size.panelHalf - 3), 60);
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, UiSizeTest, ::testing::Values(WindowSize { 270, 480, 50 }, WindowSize { 480, 480, 67 }));

namespace {

// A world of its own in an offscreen window, for the looks checks below.
class LooksTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 240;

    // There is no renderer member because tests choose their own sample count. Those local
    // renderers end with the test body, before this window does.
    std::unique_ptr<frontend::Window> window;
    World world { { .screenSize = { kWidth, kHeight } } };
    std::vector<std::uint8_t> pixels;

    void SetUp() override
    {
        frontend::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = frontend::Window::open(options, true);
        ASSERT_TRUE(testing_support::succeeded(opened));
        window = std::move(opened).value();
    }
    // The position is set before lookAt, since the direction to the target depends on where the
    // camera stands.
    Camera& camera(glm::vec3 at, glm::vec3 target)
    {
        auto& object = world.createObject("Camera");
        object.setTag("MainCamera");
        object.transform().setPosition(at);
        object.transform().lookAt(target);
        return object.addComponent<Camera>();
    }
    GameObject& box(const char* name, glm::vec3 at, glm::vec3 scale, MaterialRef material)
    {
        auto& object = world.createObject(name);
        object.transform().setPosition(at);
        object.transform().setLocalScale(scale);
        object.addComponent<MeshRenderer>(makeMesh(MeshShape::Box), std::move(material));
        return object;
    }
    // Steps the world first because the test bodies add their objects after SetUp. Each call
    // overwrites the pixels of the one before.
    void render(frontend::Renderer& renderer)
    {
        world.step(1.0f / 60);
        renderer.render(world, { kWidth, kHeight });
        frontend::Renderer::readPixels({ kWidth, kHeight }, pixels);
    }
    Pixel at(int x, int yFromBottom) const
    {
        std::size_t i = (static_cast<std::size_t>(kHeight - 1 - yFromBottom) * kWidth + static_cast<std::size_t>(x)) * 4;
        return { pixels[i], pixels[i + 1], pixels[i + 2] };
    }
    // Pixels of the middle row that are neither the pure red of the box nor the pure blue behind it.
    int blendedPixelsOnTheMiddleRow() const
    {
        // A mixed pixel such as (128, 0, 127) passes neither test and is counted, while (250, 0,
        // 5) still counts as red.
        int blended = 0;
        for (int x = 0; x < kWidth; ++x) {
            Pixel p = at(x, kHeight / 2);
            bool red = p.r > 245 && p.b < 10;
            bool blue = p.b > 245 && p.r < 10;
            blended += !red && !blue;
        }
        return blended;
    }
    void tiltedRedBoxOnBlue()
    {
        camera({ 0, 0, -10 }, { 0, 0, 0 }).setBackgroundColor({ 0, 0, 1, 1 });
        auto& red = box("Box", { 0, 0, 0 }, { 3, 3, 3 }, makeMaterial("red", { 1, 0, 0, 1 }, false));
        // Turning about the viewing axis keeps the front face towards the camera but slants its
        // sides, so the middle row crosses two slanted edges.
        red.transform().setRotation(glm::angleAxis(glm::radians(17.0f), glm::vec3(0, 0, 1)));
    }
};

}

// The slanted edges of an unlit red box on blue are blended where the edge crosses a pixel, whether by samples
// (a GPU's way) or by the smoothing pass (a software rasteriser's, the default on llvmpipe); without either
// (one sample asked for), the edge is a hard step.
TEST_F(LooksTest, SlantedEdgesAreAntiAliasedEitherWayUnlessOneSampleIsAskedFor)
{
    tiltedRedBoxOnBlue();
    {
        frontend::Renderer chosen({}, 4);
        render(chosen);
        EXPECT_EQ(chosen.stats().antialiasing, frontend::Antialiasing::PostProcess) << "llvmpipe pays for every sample";
        EXPECT_GE(blendedPixelsOnTheMiddleRow(), 2);
    }
    const std::pair<const char*, frontend::Antialiasing> forced[] = {
        { "multisample", frontend::Antialiasing::Multisample },
        { "postprocess", frontend::Antialiasing::PostProcess },
    };
    for (const auto& [name, mode] : forced) {
        setenv("COILIX_ANTIALIASING", name, 1);
        frontend::Renderer smooth({}, 4);
        render(smooth);
        unsetenv("COILIX_ANTIALIASING");
        EXPECT_EQ(smooth.stats().antialiasing, mode) << name;
        EXPECT_EQ(smooth.stats().samples >= 2, mode == frontend::Antialiasing::Multisample) << name;
        EXPECT_GE(blendedPixelsOnTheMiddleRow(), 2) << name;
        expectNear(at(kWidth / 2, kHeight / 2), { 255, 0, 0 }, "box centre");
    }

    frontend::Renderer hard({}, 1);
    render(hard);
    EXPECT_EQ(hard.stats().samples, 1);
    EXPECT_EQ(hard.stats().antialiasing, frontend::Antialiasing::None);
    EXPECT_EQ(blendedPixelsOnTheMiddleRow(), 0);
    expectNear(at(kWidth / 2, kHeight / 2), { 255, 0, 0 }, "box centre without anti-aliasing");
}

// A caster standing on a receiver darkens the ground right beside it and leaves the far corner lit.
TEST_F(LooksTest, CastersLeaveAContactShadowOnReceivers)
{
    // The small z offset keeps the view from running exactly along the vertical axis, where a
    // look-at with y as its up direction has no defined roll.
    camera({ 0, 12, -0.01f }, { 0, 0, 0 });
    auto ground = makeMaterial("ground", { 0.8f, 0.8f, 0.8f, 1 });
    ground->receivesShadow = true;
    // The ground's top lies at -0.5 + 0.5 = 0 and the post's base at 0.5 - 0.5 = 0, so the two
    // touch without a gap.
    box("Ground", { 0, -0.5f, 0 }, { 12, 1, 12 }, ground);
    auto post = makeMaterial("post", { 0.9f, 0.2f, 0.2f, 1 });
    post->castsShadow = true;
    box("Post", { 0, 0.5f, 0 }, { 1, 1, 1 }, post);
    frontend::Renderer renderer;
    render(renderer);
    if (const char* keep = std::getenv("COILIX_KEEP_RENDER"))
        frontend::writePng(keep, kWidth, kHeight, pixels);
    // Looking straight down: the post covers the centre; the ground just outside its edge is in its shadow.
    auto brightness = [this](int x, int y) { Pixel p = at(x, y); return p.r + p.g + p.b; };
    // Taking the darkest of the four sides keeps the check independent of the direction in which
    // the shadow falls.
    int beside = std::min({ brightness(kWidth / 2 + 12, kHeight / 2), brightness(kWidth / 2 - 12, kHeight / 2),
        brightness(kWidth / 2, kHeight / 2 + 12), brightness(kWidth / 2, kHeight / 2 - 12) });
    int far = brightness(kWidth / 2 + 80, kHeight / 2 - 80);
    // Brightness is the sum of three channels, so with a far corner of 600 the ground beside the
    // post has to be below 560.
    EXPECT_LT(beside, far - 40) << "beside " << beside << ", far corner " << far;
}

// The backdrop runs from the camera's top colour to its bottom colour.
TEST_F(LooksTest, BackdropIsAGradientFromTopToBottom)
{
    camera({ 0, 0, -10 }, { 0, 0, 0 }).setBackgroundGradient({ 1, 0.5f, 0, 1 }, { 0, 0.5f, 1, 1 });
    frontend::Renderer renderer;
    render(renderer);
    expectNear(at(kWidth / 2, kHeight - 1), { 255, 128, 0 }, "top row");
    expectNear(at(kWidth / 2, 0), { 0, 128, 255 }, "bottom row");
    // A hard step between the two colours would leave red or blue near 0 here, so both being above
    // 60 shows that they mix.
    Pixel middle = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60);
}

// The browser compiles the same shaders as GLSL ES 3.00. A desktop context that takes both dialects draws a
// scene using every program (lit and shadowed meshes, the backdrop, UI shapes and text) in each, and the two
// pictures must be the same: a shader written outside the common ground fails to compile in one of them.
TEST_F(LooksTest, BothShaderDialectsCompileAndDrawTheSamePicture)
{
    camera({ 0, 8, -6 }, { 0, 0, 0 }).setBackgroundGradient({ 1, 0.5f, 0, 1 }, { 0, 0.5f, 1, 1 });
    auto ground = makeMaterial("ground", { 0.8f, 0.8f, 0.8f, 1 });
    ground->receivesShadow = true;
    box("Ground", { 0, -0.5f, 0 }, { 6, 1, 6 }, ground);
    auto post = makeMaterial("post", { 0.9f, 0.2f, 0.2f, 1 });
    post->castsShadow = true;
    box("Post", { 0, 0.5f, 0 }, { 1, 1, 1 }, post);
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& heart = world.createObject("Heart", canvas);
    auto& heartRect = heart.addComponent<UiRect>();
    heartRect.size = { 300, 300 };
    heartRect.position = { -300, 330 };
    auto& image = heart.addComponent<UiImage>();
    image.shape = UiShape::Sprite;
    image.sprite = "heart";
    auto& label = world.createObject("Label", canvas);
    auto& labelRect = label.addComponent<UiRect>();
    labelRect.size = { 900, 200 };
    labelRect.position = { 0, -620 };
    auto& text = label.addComponent<UiText>();
    text.text = "Level 12";
    text.fontSize = 150;

    std::vector<std::vector<std::uint8_t>> pictures;
    for (frontend::ShaderDialect dialect : { frontend::ShaderDialect::Glsl330Core, frontend::ShaderDialect::GlslEs300 }) {
        CapturingLog log;
        frontend::overrideShaderDialect(dialect);
        frontend::Renderer renderer;
        frontend::overrideShaderDialect(std::nullopt);
        render(renderer);
        EXPECT_EQ(log.count(LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines().front().text);
        pictures.push_back(pixels);
    }
    if (const char* keep = std::getenv("COILIX_KEEP_RENDER"))
        frontend::writePng(keep, kWidth, kHeight, pictures[1]);
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        differing += std::abs(pictures[0][i] - pictures[1][i]) > 2;
    EXPECT_EQ(differing, 0u);
    // Not the same blank frame twice: the red post and the white heart and text are there.
    int red = 0;
    int white = 0;
    for (std::size_t i = 0; i + 3 < pictures[0].size(); i += 4) {
        const int r = pictures[0][i], g = pictures[0][i + 1], b = pictures[0][i + 2];
        red += r > 150 && g < 90 && b < 90;
        white += r > 230 && g > 230 && b > 230;
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
}
