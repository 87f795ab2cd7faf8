/*
 * Splits a frame into prepare(), which gathers instances, UI quads, the camera's matrix and the
 * clear colours into members, and submit(), which draws from that stored state. The draw order is
 * fixed: shadows, backdrop and scene in the anti-aliased target, the resolve, then the UI on the
 * window's framebuffer. submit() adds to the counters that prepare() resets, so each submit()
 * needs its own prepare() first.
 */
#include "Renderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace frontend {

std::string Renderer::defaultFontPath()
{
    for (const char* name : { "DejaVuSans-Bold.ttf", "DejaVuSans.ttf" }) {
        std::filesystem::path path = std::filesystem::path(COILIX_FONT_DIR) / name;
        if (std::filesystem::exists(path))
            return path.string();
    }
    // With neither file present the bold path is returned anyway, so the result is never empty but
    // may name a file that does not exist.
    return std::string(COILIX_FONT_DIR) + "/DejaVuSans-Bold.ttf";
}

Renderer::Renderer(const std::string& fontPath, int samples)
    : m_target(samples)
{
    m_font.load(fontPath.empty() ? defaultFontPath() : fontPath);
    m_scene = std::make_unique<SceneRenderer>();
    m_ui = std::make_unique<UiRenderer>(m_font);
}

Renderer::Renderer(int samples, FontAtlas font)
    : m_font(std::move(font))
    , m_target(samples)
{
    m_scene = std::make_unique<SceneRenderer>();
    m_ui = std::make_unique<UiRenderer>(m_font);
}

Renderer::~Renderer() = default;

namespace {

// The same camera Camera::main() picks (first active object tagged "MainCamera" with an enabled Camera),
// found without the list that getComponents() would allocate every frame.
const engine::Camera* mainCamera(const engine::World& world)
{
    const engine::Camera* found = nullptr;
    world.visitActive([&found](engine::GameObject& object) {
        // A tagged object without a usable camera does not end the search; only a match returns
        // false and stops the walk.
        if (!object.compareTag("MainCamera"))
            return true;
        for (const auto& owned : object.components()) {
            auto* camera = engine::componentAs<const engine::Camera>(owned.get());
            if (camera && !camera->isDestroying() && camera->enabled()) {
                found = camera;
                return false;
            }
        }
        return true;
    });
    return found;
}

}

void Renderer::prepare(const engine::World& world)
{
    m_stats = {};
    const engine::Camera* camera = mainCamera(world);
    // Without a camera the scene is not rebuilt and still holds older instances; this flag keeps
    // submit() from drawing them.
    m_hasCamera = camera != nullptr;
    if (camera) {
        m_viewProjection = camera->projectionMatrix() * camera->viewMatrix();
        m_clear = camera->backgroundColor();
        m_clearBottom = camera->backgroundBottomColor();
        m_stats.instances = m_scene->build(world, camera->transform().rotation(), camera->transform().position());
    } else {
        // Two equal colours also make submit() skip the backdrop.
        m_clear = m_clearBottom = { 0.1f, 0.11f, 0.15f, 1 };
    }
    m_stats.uiQuads = m_ui->build(world);
}

void Renderer::submit(glm::ivec2 pixelSize)
{
    // Drawn before begin(), which then sets the framebuffer and viewport for the scene whatever
    // the shadow pass left bound.
    if (m_hasCamera)
        m_scene->drawShadows();
    m_target.begin(pixelSize);
    // Read after begin(), because allocating the framebuffer can change the mode.
    m_stats.samples = m_target.samples();
    m_stats.antialiasing = m_target.mode();
    // Clearing depth obeys the depth mask, so writing must be on first.
    glDepthMask(GL_TRUE);
    glClearColor(m_clear.r, m_clear.g, m_clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_clear != m_clearBottom) {
        m_backdrop.draw(m_clear, m_clearBottom);
        ++m_stats.drawCalls;
    }
    if (m_hasCamera)
        m_stats.drawCalls += m_scene->draw(m_viewProjection);
    // The UI's shapes and glyphs smooth their own edges, so it draws after the resolve at one sample a
    // pixel, unsmoothed: on a software rasteriser full-screen panels would otherwise be shaded once per sample.
    m_target.resolve();
    m_ui->draw(glm::vec2(pixelSize));
    m_stats.drawCalls += m_stats.uiQuads > 0 ? 1 : 0;
}

void Renderer::render(const engine::World& world, glm::ivec2 pixelSize)
{
    prepare(world);
    submit(pixelSize);
}

// Reads whichever framebuffer is bound for reading; resolve() leaves the window's bound. A
// negative or zero size yields an empty vector.
void Renderer::readPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba)
{
    auto w = static_cast<std::size_t>(std::max(0, size.x));
    auto h = static_cast<std::size_t>(std::max(0, size.y));
    rgba.resize(w * h * 4);
    if (rgba.empty())
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one.
    std::size_t stride = w * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in: with h = 5, rows 0 and 4 then 1 and 3 change places, and row
    // 2 stays.
    for (std::size_t y = 0; y < h / 2; ++y) {
        std::uint8_t* a = rgba.data() + y * stride;
        std::uint8_t* b = rgba.data() + (h - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    // The frame is opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

}
