// How the shipped scenes look, checked without comparing pixels: every scene and panel draws at phone sizes
// with its controls on screen and their labels inside them, text stands out from the box beneath it, and
// unlock notices leave the springs of level 40 uncovered. With COILIX_SCREENSHOT_DIR set, the 540 x 960
// pictures are written there (scripts/screenshots.sh makes docs/screenshots/ that way).
#include "content/GameScenes.h"
#include "game/level/GameManager.h"
#include "game/springs/SpringController.h"

#include "frontend/FontAtlas.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"

#include "engine/Camera.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// WCAG's ratio for large text: what "stands out from its box" means here.
constexpr float kMinimumContrast = 3.0f;

float luminance(glm::vec4 srgb)
{
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

float contrast(glm::vec4 a, glm::vec4 b)
{
    float la = luminance(a);
    float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Shot {
    const char* name;
    // The level the player has reached; the shot shows it being played, or the menu at it when `menu` is set.
    int level;
    // Brings the scene to the state the picture shows, after it has settled.
    std::function<void(engine::World&, engine::HeadlessRunner&)> pose;
    bool menu { false };
};

void nothing(engine::World&, engine::HeadlessRunner&) { }

// The level as a player who has reached it meets it.
void playLevel(engine::World& world, engine::HeadlessRunner& runner, int level)
{
    content::storePlayerAtLevel(world.store(), level);
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
    runner.stepSeconds(1.0);
}

GameManager& arbiter(engine::World& world)
{
    return *world.find("GameManager")->getComponent<GameManager>();
}

const Shot kShots[] = {
    { "gameplay_level3", 3, nothing },
    { "gameplay_level40", 40, nothing },
    { "win_panel", 1, [](engine::World& world, engine::HeadlessRunner& runner) {
         arbiter(world).CallWin();
         runner.stepSeconds(1.6);
     } },
    { "loss_panel", 12, [](engine::World& world, engine::HeadlessRunner& runner) {
         arbiter(world).CallLoose();
         runner.stepSeconds(0.6);
     } },
    { "not_enough_coins_panel", 12, [](engine::World& world, engine::HeadlessRunner& runner) {
         world.find("Canvas")->transform().find("MoneyPanel")->gameObject().setActive(true);
         runner.step(2);
     } },
    // Level 12: the veil over the road ahead, and the hard levels 15 and 20 with their badges.
    { "main_menu", 12, nothing, true },
};

class Looks : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override
    {
        frontend::WindowOptions options;
        options.width = 540;
        options.height = 960;
        auto opened = frontend::Window::open(options, true);
        ASSERT_TRUE(testing_support::succeeded(opened));
        window = std::move(opened).value();
        font.load(frontend::Renderer::defaultFontPath());
        ASSERT_TRUE(font.loaded());
    }

    // The shot's scene at a screen size, played from the registered builders on a fresh store.
    std::unique_ptr<engine::World> open(glm::vec2 size)
    {
        auto world = std::make_unique<engine::World>(engine::WorldSettings { .screenSize = size });
        content::registerGameScenes(*world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
        const Shot& shot = GetParam();
        engine::HeadlessRunner runner(*world);
        if (shot.menu) {
            content::storePlayerAtLevel(world->store(), shot.level);
            EXPECT_TRUE(testing_support::succeeded(world->loadScene(content::kMainMenuScene)));
            runner.stepSeconds(1.0);
        } else {
            playLevel(*world, runner, shot.level);
        }
        shot.pose(*world, runner);
        return world;
    }

    std::vector<std::uint8_t> render(engine::World& world, glm::ivec2 size)
    {
        window->resize(size.x, size.y);
        frontend::Renderer renderer;
        renderer.render(world, size);
        std::vector<std::uint8_t> pixels;
        frontend::Renderer::readPixels(size, pixels);
        return pixels;
    }

    // The screen box of a text's glyphs (its rectangle is often wider than the words).
    engine::ScreenRect inkOf(const engine::UiText& text) const
    {
        engine::UiLayout layout = engine::uiLayoutOf(text.gameObject());
        float size = text.fontSize * layout.scale;
        std::vector<frontend::TextLine> lines;
        font.layout(text.text, size, layout.rect.size().x, text.wrap, lines);
        float width = 0;
        for (const frontend::TextLine& line : lines)
            width = std::max(width, line.width);
        float height = size * 1.1f * static_cast<float>(lines.size());
        glm::vec2 centre = layout.rect.center();
        return { centre - glm::vec2(width, height) * 0.5f, centre + glm::vec2(width, height) * 0.5f };
    }

    std::unique_ptr<frontend::Window> window;
    frontend::FontAtlas font;
    engine::CapturingLog log;
};

bool inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer, float slack = 1)
{
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack && inner.max.x <= outer.max.x + slack
        && inner.max.y <= outer.max.y + slack;
}

std::string describe(const engine::ScreenRect& r)
{
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" + std::to_string(r.max.x) + ", " + std::to_string(r.max.y) + ")";
}

}

// At both phone sizes: the frame renders (not one flat colour), every visible control lies on screen, and
// every label fits the control it sits on.
TEST_P(Looks, DrawsAtPhoneSizesWithNoControlClipped)
{
    for (glm::ivec2 size : { glm::ivec2(540, 960), glm::ivec2(1080, 1920) }) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        auto world = open(glm::vec2(size));
        std::vector<std::uint8_t> pixels = render(*world, size);
        int differing = 0;
        for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4 * 97)
            differing += std::abs(pixels[i] - pixels[0]) + std::abs(pixels[i + 1] - pixels[1]) > 30;
        EXPECT_GT(differing, 100) << "the frame is nearly one colour";
        if (const char* dir = std::getenv("COILIX_SCREENSHOT_DIR"); dir && size.x == 540)
            frontend::writePng(std::string(dir) + "/" + GetParam().name + ".png", size.x, size.y, pixels);

        engine::ScreenRect screen { { 0, 0 }, glm::vec2(size) };
        int controls = 0;
        world->visitActive([&](engine::GameObject& object) {
            auto* button = object.getComponent<engine::UiButton>();
            auto* rect = object.getComponent<engine::UiRect>();
            if (!button || !rect)
                return true;
            ++controls;
            engine::ScreenRect box = rect->screenRect();
            EXPECT_TRUE(inside(box, screen)) << object.name() << " at " << describe(box);
            // Captions beside a control (a price under it) may stand outside it; its label may not.
            for (engine::Transform* child : object.transform().children()) {
                auto* label = child->gameObject().getComponent<engine::UiText>();
                if (label && child->gameObject().name() == "Label" && child->gameObject().activeSelf() && !label->text.empty()) {
                    EXPECT_TRUE(inside(inkOf(*label), box, 2)) << object.name() << "'s label \"" << label->text << "\" overflows";
                }
            }
            return true;
        });
        EXPECT_GT(controls, 0);
    }
}

// Each text drawn on a box differs from it by the stated luminance ratio: by its own colour, or by its
// outline where it has one.
TEST_P(Looks, TextStandsOutFromTheBoxBeneathIt)
{
    auto world = open({ 540, 960 });
    int checked = 0;
    world->visitActive([&](engine::GameObject& object) {
        auto* text = object.getComponent<engine::UiText>();
        if (!text || text->text.empty() || !text->enabled())
            return true;
        engine::Transform* parent = object.transform().parent();
        const engine::UiImage* box = parent ? parent->gameObject().getComponent<engine::UiImage>() : nullptr;
        if (!box || box->color.a < 0.5f)
            return true;
        ++checked;
        float own = contrast(text->color, box->color);
        float outline = text->outlineWidth > 0 ? contrast(text->outlineColor, box->color) : 0;
        EXPECT_GE(std::max(own, outline), kMinimumContrast) << object.name() << " \"" << text->text << "\" on " << parent->gameObject().name();
        return true;
    });
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shots, Looks, ::testing::ValuesIn(kShots), [](const auto& param) { return std::string(param.param.name); });

// At the start of level 40 the three unlock notices, the "HARD LEVEL" badge and the hint book's note are up: no
// notice covers a spring, and none of them crowds another.
TEST(LooksNotices, UnlockNoticesCoverNoSpringAtTheStartOfLevel40)
{
    frontend::FontAtlas font;
    ASSERT_TRUE(font.load(frontend::Renderer::defaultFontPath()));
    engine::World world(engine::WorldSettings { .screenSize = { 540, 960 } });
    content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    engine::HeadlessRunner runner(world);
    playLevel(world, runner, 40);
    const engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);

    std::vector<engine::ScreenRect> springs;
    world.visitActive([&](engine::GameObject& object) {
        if (!object.getComponent<SpringController>())
            return true;
        engine::ScreenRect box { glm::vec2(1e9f), glm::vec2(-1e9f) };
        std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
            if (auto* mesh = t.gameObject().getComponent<engine::MeshRenderer>(); mesh && mesh->isDrawn()) {
                for (glm::vec3 offset : { glm::vec3(0.45f, 0, 0), glm::vec3(-0.45f, 0, 0), glm::vec3(0, 0.45f, 0), glm::vec3(0, -0.45f, 0),
                         glm::vec3(0, 0, 0.45f), glm::vec3(0, 0, -0.45f) }) {
                    glm::vec3 p = camera->worldToScreenPoint(t.position() + offset);
                    box.min = glm::min(box.min, glm::vec2(p));
                    box.max = glm::max(box.max, glm::vec2(p));
                }
            }
            for (engine::Transform* child : t.children())
                walk(*child);
        };
        walk(object.transform());
        if (box.min.x <= box.max.x)
            springs.push_back(box);
        return true;
    });
    ASSERT_GE(springs.size(), 3u);

    auto overlaps = [](const engine::ScreenRect& a, const engine::ScreenRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // Everything written over the band above the board: the notices by their ink, the badge and the hint
    // book's note by their boxes.
    std::vector<std::pair<std::string, engine::ScreenRect>> written;
    int notices = 0;
    for (const char* name : { "MiniAnnounce1", "MiniAnnounce2", "MiniAnnounce3" }) {
        engine::GameObject* object = world.find(name);
        if (!object)
            continue;
        ++notices;
        auto& text = *object->getComponent<engine::UiText>();
        engine::UiLayout layout = engine::uiLayoutOf(*object);
        float size = text.fontSize * layout.scale;
        float width = font.measure(text.text, size);
        glm::vec2 centre = layout.rect.center();
        engine::ScreenRect ink { centre - glm::vec2(width, size) * 0.5f, centre + glm::vec2(width, size) * 0.5f };
        for (const engine::ScreenRect& spring : springs)
            EXPECT_FALSE(overlaps(ink, spring)) << name << " at " << describe(ink) << " covers a spring at " << describe(spring);
        written.emplace_back(name, ink);
    }
    EXPECT_EQ(notices, 3) << "level 40 starts with the three unlock notices";
    int boxes = 0;
    for (const char* name : { "HardLevelBadge", "HintBookNote" }) {
        engine::GameObject* object = world.find(name);
        if (!object)
            continue;
        ++boxes;
        written.emplace_back(name, engine::uiLayoutOf(*object).rect);
    }
    EXPECT_EQ(boxes, 2) << "level 40 is a hard level and shows the hint book's note";
    for (std::size_t i = 0; i < written.size(); ++i) {
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            EXPECT_FALSE(overlaps(written[i].second, written[j].second))
                << written[i].first << " at " << describe(written[i].second) << " crowds " << written[j].first << " at " << describe(written[j].second);
        }
    }
}

