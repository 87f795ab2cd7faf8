// Renderer: one frame of the world on the current GL framebuffer: the camera's backdrop gradient, the scene
// through the main camera, then the UI canvases on top.
//
// The frame's world is drawn anti-aliased (RenderTarget: multisampled on a GPU, smoothed by a pass on a
// software rasteriser) onto the window's framebuffer, where
// readPixels() and the developer overlay find it. Without a main camera (an object tagged "MainCamera"
// with an enabled Camera) only the UI draws, over a dark clear colour. Work is split in two measurable
// halves: prepare() walks the world on the CPU, submit() issues the GL calls; render() does both.
// readPixels() gives the frame top row first, as images store it.
#pragma once

#include "BackdropRenderer.h"
#include "FontAtlas.h"
#include "RenderTarget.h"
#include "SceneRenderer.h"
#include "UiRenderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace frontend {

struct RenderStats {
    std::size_t instances { 0 };
    std::size_t uiQuads { 0 };
    int drawCalls { 0 };
    // Samples per pixel of the frame (1: one sample, smoothed by a pass or not anti-aliased).
    int samples { 1 };
    Antialiasing antialiasing { Antialiasing::None };
};

class Renderer {
public:
    // Needs a current GL 3.3 context. The font comes from fonts-dejavu-core unless a path is given.
    // `samples` per pixel is an upper bound: the driver may offer fewer, or none.
    explicit Renderer(const std::string& fontPath = {}, int samples = 4);
    // With a font loaded beforehand (the window bakes or reads it while the context is being made).
    Renderer(int samples, FontAtlas font);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(const engine::World& world, glm::ivec2 pixelSize);
    void prepare(const engine::World& world);
    void submit(glm::ivec2 pixelSize);
    const RenderStats& stats() const { return m_stats; }
    const FontAtlas& font() const { return m_font; }

    // RGBA, width * height * 4 bytes, top row first.
    static void readPixels(glm::ivec2 pixelSize, std::vector<std::uint8_t>& rgba);
    static std::string defaultFontPath();

private:
    FontAtlas m_font;
    RenderTarget m_target;
    BackdropRenderer m_backdrop;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<UiRenderer> m_ui;
    RenderStats m_stats;
    glm::mat4 m_viewProjection { 1 };
    glm::vec4 m_clear { 0.1f, 0.11f, 0.15f, 1 };
    glm::vec4 m_clearBottom { 0.1f, 0.11f, 0.15f, 1 };
    bool m_hasCamera { false };
};

}
