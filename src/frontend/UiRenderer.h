// UiRenderer: draws every active canvas after the world, in pixels with the origin at the bottom-left.
//
// Canvases draw in sort order (ties in scene order), each tree depth first, so later siblings cover
// earlier ones, the same order the UI input pass picks in. Per object: its image (rectangle, rounded
// rectangle, circle, ring or a procedural sprite: "heart", "star", "coin", "play", "close", "check", "ticket",
// "glove", "key", "clock", "lock", "plus"; other names draw as a rounded rectangle), a slider's track, fill
// and knob, then its text, with its outline when it has one. A rounded button has a darker lip; held, it
// loses the lip, darkens and shrinks with its label. A text is drawn at the size that fits its box (UiText.h).
// Everything goes into one vertex list and one draw call; the list is kept between frames.
#pragma once

#include "FontAtlas.h"
#include "ShaderProgram.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class UiImage;
class UiSlider;
class UiText;
class World;
struct UiLayout;
}

namespace frontend {

// The size in pixels `text` is drawn at within `layout` (its fit: wrapped, then shrunk to its floor), with
// its lines; the screen audit measures texts with it as they are drawn.
FontAtlas::Fitted fitText(const FontAtlas& font, const engine::UiText& text, const engine::UiLayout& layout, std::vector<TextLine>& lines);
// Where a text's lines stand, as drawn: the box of line n (screen pixels, y up) for lines fitted at `size`.
struct LineBox {
    glm::vec2 min;
    glm::vec2 max;
};
void placeLines(const FontAtlas& font, const engine::UiText& text, const engine::UiLayout& layout, float size,
    const std::vector<TextLine>& lines, std::vector<LineBox>& boxes);
// Whether the text's outline is drawn (only where it sets the text off its fill).
bool drawsOutline(const engine::UiText& text);

class UiRenderer {
public:
    explicit UiRenderer(const FontAtlas& font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // CPU side: the quads of every canvas. Returns the number of quads.
    std::size_t build(const engine::World& world);
    void draw(glm::vec2 screenSize);
    std::size_t quadCount() const { return m_vertices.size() / 4; }

    enum Mode {
        Solid = 0,
        Rounded = 1,
        Circle = 2,
        Text = 3,
        Button = 4,
        Ring = 5,
        Heart = 10,
        Star = 11,
        Coin = 12,
        Play = 13,
        Close = 14,
        Check = 15,
        Ticket = 16,
        Glove = 17,
        Key = 18,
        Clock = 19,
        Lock = 20,
        Plus = 21,
    };
    // Appends one shape quad covering `rect`, clipped on the right to the fill fraction.
    void addShape(glm::vec2 min, glm::vec2 max, glm::vec4 color, Mode mode, float radius, float fill = 1);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 local; // pixels from the shape's centre, or texture coordinates for text
        glm::vec4 color;
        glm::vec4 shape; // half width, half height, corner radius, mode
    };

    void walk(engine::GameObject& object, const engine::UiLayout& parent, bool root);
    void addImage(const engine::UiImage& image, const engine::UiLayout& layout, bool pressed, bool isButton, bool disabled);
    void addSlider(const engine::UiSlider& slider, const engine::UiLayout& layout);
    void addText(const engine::UiText& text, const engine::UiLayout& layout);
    void addGlyph(glm::vec2 pen, float scale, const GlyphQuad& g, glm::vec4 color, glm::vec2 outline);
    void ensureIndices(std::size_t quads);

    const FontAtlas& m_font;
    ShaderProgram m_program;
    GLint m_screen { -1 };
    GLuint m_vao { 0 };
    GLuint m_vbo { 0 };
    GLuint m_ibo { 0 };
    GLuint m_texture { 0 };
    std::size_t m_vboCapacity { 0 };
    std::size_t m_indexQuads { 0 };
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indexScratch;
    std::vector<engine::Canvas*> m_canvases;
    std::vector<TextLine> m_lines;
    std::vector<LineBox> m_boxes;
};

}
