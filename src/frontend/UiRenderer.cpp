/*
 * Turns the canvases of a world into one list of textured or shaped quads in screen pixels and
 * draws them with a single call. build() collects and sorts the canvases, then walks each tree,
 * passing the layout from parent to child and appending four vertices per quad; draw() uploads
 * that list. There is no depth test, so the order of appending is the order of painting. One
 * shader serves every quad, picking a distance formula or the font atlas by the mode stored in the
 * vertex, which is why no state changes between quads.
 */
#include "UiRenderer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace frontend {

namespace {

// Positions are pixels with the origin at the bottom left and y up. The shape is flat because it
// holds a mode and packed numbers that must reach the fragment shader exactly as written.
const char* kVertexShader = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
}
)";

// Shapes are signed distances in pixels, so edges are smooth at any size with one pixel of blending.
const char* kFragmentShader = R"(in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uFont;
uniform float uSpread;
out vec4 fragColor;
float dot2(vec2 v) { return dot(v, v); }
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float triangleRight(vec2 p) {
    // An equilateral triangle pointing along +x (the base shape points along +y).
    p = vec2(p.y, p.x);
    const float k = sqrt(3.0);
    p.x = abs(p.x) - 0.8;
    p.y = p.y + 0.8 / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -1.6, 0.0);
    return -length(p) * sign(p.y);
}
float circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
float box(vec2 p, vec2 c, vec2 b) { return roundBox(p - c, b, 0.0); }
float ticket(vec2 q, out float shade) {
    float d = roundBox(q, vec2(0.95, 0.62), 0.14);
    d = max(d, -circle(vec2(abs(q.x), q.y), vec2(0.95, 0.0), 0.22));
    bool perforation = abs(q.x - 0.32) < 0.05 && fract(q.y * 3.5) < 0.5;
    shade = perforation ? 0.7 : (roundBox(q, vec2(0.72, 0.42), 0.08) < 0.0 ? 1.1 : 1.0);
    return d;
}
float glove(vec2 q, out float shade) {
    float fist = roundBox(q - vec2(0.08, 0.22), vec2(0.62, 0.5), 0.42);
    float thumb = roundBox(q - vec2(-0.5, 0.05), vec2(0.2, 0.32), 0.18);
    float cuff = roundBox(q - vec2(0.05, -0.62), vec2(0.48, 0.22), 0.08);
    shade = cuff < 0.0 ? 0.72 : (q.y > 0.45 && abs(fract(q.x * 2.4 + 0.2) - 0.5) < 0.06 ? 0.78 : 1.0);
    return min(min(fist, thumb), cuff);
}
float keyShape(vec2 q, out float shade) {
    float ring = abs(circle(q, vec2(-0.48, 0.0), 0.34)) - 0.13;
    float shaft = box(q, vec2(0.22, 0.0), vec2(0.5, 0.1));
    float teeth = min(box(q, vec2(0.52, -0.2), vec2(0.08, 0.12)), box(q, vec2(0.76, -0.22), vec2(0.08, 0.14)));
    shade = 1.0;
    return min(min(ring, shaft), teeth);
}
float clockShape(vec2 q, out float shade) {
    float r = length(q - vec2(0.0, -0.08));
    float face = r - 0.78;
    float knob = min(box(q, vec2(0.0, 0.82), vec2(0.14, 0.1)), box(q, vec2(0.0, 0.95), vec2(0.26, 0.06)));
    vec2 p = q - vec2(0.0, -0.08);
    float hands = min(segment(p, vec2(0.0), vec2(0.0, 0.48)), segment(p, vec2(0.0), vec2(0.34, -0.12))) - 0.07;
    bool rim = r > 0.62;
    shade = (rim || hands < 0.0) ? 0.62 : 1.25;
    return min(face, knob);
}
float padlock(vec2 q, out float shade) {
    float body = roundBox(q - vec2(0.0, -0.28), vec2(0.62, 0.48), 0.14);
    float arc = abs(circle(q, vec2(0.0, 0.2), 0.36)) - 0.11;
    arc = max(arc, -(q.y - 0.2));
    float legs = min(box(q, vec2(-0.36, 0.14), vec2(0.11, 0.1)), box(q, vec2(0.36, 0.14), vec2(0.11, 0.1)));
    float hole = min(circle(q, vec2(0.0, -0.2), 0.12), box(q, vec2(0.0, -0.38), vec2(0.05, 0.14)));
    shade = (body < 0.0 && hole < 0.0) ? 0.45 : 1.0;
    return min(body, min(arc, legs));
}
float plus(vec2 q) {
    return min(box(q, vec2(0.0), vec2(0.75, 0.2)), box(q, vec2(0.0), vec2(0.2, 0.75)));
}
void main() {
    int mode = int(vShape.w + 0.5);
    if (mode == 3) {
        // Signed distance in screen pixels (positive inside): the field's value over its spread, scaled from
        // baked to screen pixels.
        float field = texture(uFont, vLocal).r;
        float d = (field - 128.0 / 255.0) * uSpread * 255.0 / 128.0 * vShape.x;
        // A third of a pixel of weight keeps small text from thinning out on a software rasteriser.
        float fill = clamp(d + 0.8, 0.0, 1.0);
        float outline = vShape.y;
        if (outline <= 0.0) {
            fragColor = vec4(vColor.rgb, vColor.a * fill);
            return;
        }
        float rgb = vShape.z;
        vec3 ring = vec3(floor(rgb / 65536.0), mod(floor(rgb / 256.0), 256.0), mod(rgb, 256.0)) / 255.0;
        float edge = clamp(d + outline + 0.8, 0.0, 1.0);
        fragColor = vec4(mix(ring, vColor.rgb, fill), vColor.a * edge);
        return;
    }
    vec2 half_ = vShape.xy;
    float unit = max(min(half_.x, half_.y), 0.5);
    vec2 q = vLocal / unit;
    float d = -1.0;
    float shade = 1.0;
    if (mode == 1) d = roundBox(vLocal, half_, min(vShape.z, unit));
    else if (mode == 2) d = length(vLocal) - unit;
    else if (mode == 5) {
        // A ring: its width in whole pixels, the part of its turn shown as the fraction (clockwise from the top).
        float width = floor(vShape.z);
        float shown = fract(vShape.z);
        float r = length(vLocal);
        d = max(r - unit, unit - width - r);
        float turn = fract(atan(vLocal.x, vLocal.y) / 6.2831853 + 1.0);
        if (shown < 0.998 && turn > shown) d = 1.0;
    }
    else if (mode == 4) {
        // A button: a lighter face above a darker lip, so it stands off the panel and sinks when pressed.
        d = roundBox(vLocal, half_, min(vShape.z, unit));
        float lip = half_.y * 0.16;
        shade = vLocal.y < -half_.y + lip ? 0.78 : (vLocal.y > half_.y * 0.35 ? 1.06 : 1.0);
    }
    else if (mode == 10) {
        d = heart(q * 0.55 + vec2(0.0, 0.5)) / 0.55 * unit;
        shade = length(q - vec2(-0.4, 0.25)) < 0.22 ? 1.35 : 1.0;
    }
    else if (mode == 11) d = star(q, 0.95, 0.45) * unit;
    else if (mode == 12) {
        d = length(vLocal) - unit;
        float r = length(q);
        shade = r > 0.86 ? 0.78 : (r > 0.64 && r < 0.74) ? 0.8 : (length(q - vec2(-0.3, 0.3)) < 0.16 ? 1.3 : 1.0);
    }
    else if (mode == 13) d = triangleRight(q) * unit;
    else if (mode == 14) d = (min(segment(q, vec2(-0.7, -0.7), vec2(0.7, 0.7)), segment(q, vec2(-0.7, 0.7), vec2(0.7, -0.7))) - 0.2) * unit;
    else if (mode == 15) d = (min(segment(q, vec2(-0.75, 0.0), vec2(-0.25, -0.5)), segment(q, vec2(-0.25, -0.5), vec2(0.8, 0.6))) - 0.18) * unit;
    else if (mode == 16) d = ticket(q, shade) * unit;
    else if (mode == 17) d = glove(q, shade) * unit;
    else if (mode == 18) d = keyShape(q, shade) * unit;
    else if (mode == 19) d = clockShape(q, shade) * unit;
    else if (mode == 20) d = padlock(q, shade) * unit;
    else if (mode == 21) d = plus(q) * unit;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    fragColor = vec4(min(vColor.rgb * shade, vec3(1.0)), vColor.a * coverage);
}
)";

// A button 200 pixels wide is drawn 188 wide while held.
constexpr float kPressedScale = 0.94f;

// Chooses the shader branch for an image. The values of Mode must agree with the numbers the
// fragment shader compares against, so a new shape needs a change in both places.
UiRenderer::Mode modeOf(const engine::UiImage& image)
{
    switch (image.shape) {
    case engine::UiShape::Rectangle:
        return UiRenderer::Solid;
    case engine::UiShape::RoundedRectangle:
        return UiRenderer::Rounded;
    case engine::UiShape::Circle:
        return UiRenderer::Circle;
    case engine::UiShape::Ring:
        return UiRenderer::Ring;
    case engine::UiShape::Sprite:
        break;
    }
    struct Named {
        std::string_view name;
        UiRenderer::Mode mode;
    };
    static constexpr Named kSprites[] = { { "heart", UiRenderer::Heart }, { "star", UiRenderer::Star }, { "coin", UiRenderer::Coin },
        { "play", UiRenderer::Play }, { "close", UiRenderer::Close }, { "check", UiRenderer::Check }, { "ticket", UiRenderer::Ticket },
        { "glove", UiRenderer::Glove }, { "key", UiRenderer::Key }, { "clock", UiRenderer::Clock }, { "lock", UiRenderer::Lock },
        { "plus", UiRenderer::Plus } };
    for (const Named& s : kSprites) {
        if (s.name == image.sprite)
            return s.mode;
    }
    // An unknown sprite name falls back to a rounded rectangle, which addImage then treats like
    // other rounded ones, with the lip of a button where there is one.
    return UiRenderer::Rounded;
}

}

// The atlas is uploaded once, here, so the font has to be loaded before the renderer is made for
// its glyphs to reach the texture.
UiRenderer::UiRenderer(const FontAtlas& font)
    : m_font(font)
    , m_program(kVertexShader, kFragmentShader)
{
    m_screen = m_program.uniform("uScreen");
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The element buffer binding is part of the vertex array's state, so draw() gets it back just
    // by binding m_vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        // With a buffer bound, GL reads the pointer argument as a byte offset into it, hence the
        // cast.
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, local));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    // Unbound so that a later element buffer binding elsewhere does not replace the one recorded
    // here.
    glBindVertexArray(0);

    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Rows of one-byte texels are packed tightly. The default alignment of 4 would skew an atlas
    // whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.bitmap().data());
    else {
        // Without a font the sampler still gets a complete texture of one texel; addText adds no
        // glyphs in that case.
        std::uint8_t empty = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiRenderer::~UiRenderer()
{
    glDeleteTextures(1, &m_texture);
    glDeleteBuffers(1, &m_ibo);
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

// Replaces the previous frame's quads and returns how many there are now. The vertices stay until
// the next build, so draw() can repeat them without another walk.
std::size_t UiRenderer::build(const engine::World& world)
{
    m_vertices.clear();
    m_canvases.clear();
    world.visitActive([this](engine::GameObject& object) {
        if (auto* canvas = object.getComponent<engine::Canvas>(); canvas && canvas->enabled())
            m_canvases.push_back(canvas);
        // Always true, since every enabled canvas is wanted, including those nested in another.
        return true;
    });
    // An insertion sort: stable like the pick order, and unlike std::stable_sort it needs no buffer.
    for (std::size_t i = 1; i < m_canvases.size(); ++i) {
        // The strict comparison leaves equal orders as they were visited: 2, 0, 2, 1 becomes 0, 1,
        // 2, 2 with the first 2 still ahead of the second.
        for (std::size_t j = i; j > 0 && m_canvases[j - 1]->sortOrder() > m_canvases[j]->sortOrder(); --j)
            std::swap(m_canvases[j - 1], m_canvases[j]);
    }
    // Each canvas starts as a root with its own layout worked out from the object, so nested ones
    // are placed correctly although their parent's walk skips them.
    for (engine::Canvas* canvas : m_canvases)
        walk(canvas->gameObject(), engine::uiLayoutOf(canvas->gameObject()), true);
    return quadCount();
}

// Paints an object before its children, so children lie on top. Within one object the order is
// image, slider, text.
void UiRenderer::walk(engine::GameObject& object, const engine::UiLayout& parent, bool root)
{
    // The children come straight from the transform, not through visitActive, so inactive ones
    // have to be dropped here.
    if (!object.activeInHierarchy() || object.isDestroying())
        return;
    // An object without a UiRect uses its parent's layout unchanged.
    engine::UiLayout layout = parent;
    const engine::UiImage* image = nullptr;
    const engine::UiText* text = nullptr;
    const engine::UiSlider* slider = nullptr;
    const engine::UiButton* button = nullptr;
    // Components are only noted in this loop and drawn after it, so their order does not affect
    // the painting, and meeting a nested canvas leaves before anything of its subtree is added. If
    // that canvas is disabled, build() did not collect it either, and the subtree stays hidden.
    for (const auto& owned : object.components()) {
        engine::Component* c = owned.get();
        if (c->isDestroying())
            continue;
        // A root's layout is already its own, so applying its rect again would place it twice. Of
        // several enabled images, texts or sliders the last one counts.
        if (auto* rect = engine::componentAs<engine::UiRect>(c); rect && !root)
            layout = engine::layoutWithin(parent, *rect);
        else if (auto* i = engine::componentAs<engine::UiImage>(c))
            image = i->enabled() ? i : image;
        else if (auto* t = engine::componentAs<engine::UiText>(c))
            text = t->enabled() ? t : text;
        else if (auto* s = engine::componentAs<engine::UiSlider>(c))
            slider = s->enabled() ? s : slider;
        else if (auto* b = engine::componentAs<engine::UiButton>(c))
            button = b;
        else if (!root && engine::componentAs<engine::Canvas>(c))
            return; // a nested canvas draws in its own turn
    }
    bool pressed = button && button->pressed();
    if (pressed) {
        // A held button sinks a little: it and its label shrink about its centre.
        glm::vec2 centre = layout.rect.center();
        glm::vec2 half = layout.rect.size() * (0.5f * kPressedScale);
        layout.rect = { centre - half, centre + half };
        // Font sizes, corner radii and outlines are multiplied by this scale, so they shrink with
        // the box. The children receive the changed layout too, which is how a label on a child
        // object sinks with its button.
        layout.scale *= kPressedScale;
    }
    if (image)
        addImage(*image, layout, pressed, button != nullptr, button && !button->interactable);
    if (slider)
        addSlider(*slider, layout);
    if (text)
        addText(*text, layout);
    for (engine::Transform* child : object.transform().children())
        walk(child->gameObject(), layout, false);
}

// Adds one quad whose shape fills the box from min to max, showing only the left part given by
// fill. Fully transparent or empty boxes add nothing.
void UiRenderer::addShape(glm::vec2 min, glm::vec2 max, glm::vec4 color, Mode mode, float radius, float fill)
{
    if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y)
        return;
    glm::vec2 center = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f;
    // Fill crops the quad but leaves the shape's centre and half size alone, so the shape is cut
    // off, not squeezed. A box from x = 10 to 110 with fill 0.3 ends at 40: its local x runs from
    // -50 to -20 while the half width stays 50.
    float right = min.x + (max.x - min.x) * std::clamp(fill, 0.0f, 1.0f);
    if (right <= min.x)
        return;
    glm::vec4 shape(half, radius, static_cast<float>(mode));
    // Counterclockwise from the bottom left, the order ensureIndices expects of every quad.
    const glm::vec2 corners[4] = { { min.x, min.y }, { right, min.y }, { right, max.y }, { min.x, max.y } };
    for (glm::vec2 p : corners)
        m_vertices.push_back({ p, p - center, color, shape });
}

// Works out the colour and mode from the button's state, then adds the quad. Pressing and
// disabling change only the colour's RGB, never its alpha.
void UiRenderer::addImage(const engine::UiImage& image, const engine::UiLayout& layout, bool pressed, bool isButton, bool disabled)
{
    glm::vec4 color = image.color;
    if (pressed)
        color = glm::vec4(glm::vec3(color) * 0.82f, color.a);
    if (disabled) {
        // A button that takes no press now loses most of its colour, so it does not invite one.
        float grey = glm::dot(glm::vec3(color), glm::vec3(0.2126f, 0.7152f, 0.0722f));
        // Pure red has a grey of 0.21, so it becomes (0.45, 0.15, 0.15) after the mix and (0.34,
        // 0.11, 0.11) after darkening.
        color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f) * 0.75f, color.a);
    }
    Mode mode = modeOf(image);
    // A held button keeps the flat rounded shape, so its lip disappears and it looks pushed in.
    // Buttons with another shape or a sprite show the press by colour and size alone.
    if (isButton && mode == Rounded && !pressed)
        mode = Button;
    if (mode == Ring) {
        // The width and the part shown travel in one number: whole pixels and the fraction.
        float shown = std::clamp(image.fillAmount, 0.0f, 0.999f);
        if (shown <= 0)
            return;
        // The width must be whole, or its own fraction would be read as the part shown. A ring
        // width of 6 at scale 1.5 with a fill of 0.25 is sent as 9.25. The fill is not passed as a
        // crop, since the shader cuts the ring by angle.
        addShape(layout.rect.min, layout.rect.max, color, mode, std::max(1.0f, std::round(image.ringWidth * layout.scale)) + shown);
        return;
    }
    addShape(layout.rect.min, layout.rect.max, color, mode, image.cornerRadius * layout.scale, image.fillAmount);
}

// Three quads from back to front: the track, its filled part and the knob. For a rect 200 by 40 at
// a value of 0.25 the track covers y 12 to 28 and the knob x 30 to 70.
void UiRenderer::addSlider(const engine::UiSlider& slider, const engine::UiLayout& layout)
{
    glm::vec2 min = layout.rect.min;
    glm::vec2 max = layout.rect.max;
    float h = max.y - min.y;
    float mid = (min.y + max.y) * 0.5f;
    // The track is 0.4 of the height, so a radius of 0.2 of the height makes its ends fully round.
    glm::vec2 trackMin(min.x, mid - h * 0.2f);
    glm::vec2 trackMax(max.x, mid + h * 0.2f);
    float t = slider.normalizedValue();
    addShape(trackMin, trackMax, { 0.18f, 0.2f, 0.26f, 1 }, Rounded, h * 0.2f);
    // The same box as the track, cropped at the value, so the left end stays round and lies
    // exactly over the track's. At zero it adds nothing.
    addShape(trackMin, trackMax, { 0.33f, 0.78f, 0.46f, 1 }, Rounded, h * 0.2f, t);
    float knobX = min.x + (max.x - min.x) * t;
    // The knob's centre runs from one edge of the rect to the other, so at either end half of it
    // stands outside.
    addShape({ knobX - h * 0.5f, min.y }, { knobX + h * 0.5f, max.y }, { 1, 1, 1, 1 }, Circle, 0);
}

namespace {

// The weights are those addImage uses for its grey; alpha plays no part.
float luminance(glm::vec4 c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// An 8-bit colour packed in one float (24 bits fit its mantissa exactly), for the outline colour.
float packColor(glm::vec4 color)
{
    // Clamping keeps one channel from spilling into the next. Orange (1, 0.5, 0) gives 255, 128, 0
    // and packs to 16744448; the shader takes it apart with floor and mod.
    auto byte = [](float c) { return std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    return byte(color.r) * 65536.0f + byte(color.g) * 256.0f + byte(color.b);
}

}

// Picks the size at which the text fits its rect and fills lines with the breaks for that size.
// Any code that needs the text's real extent must pass these same lines and size to placeLines.
FontAtlas::Fitted fitText(const FontAtlas& font, const engine::UiText& text, const engine::UiLayout& layout, std::vector<TextLine>& lines)
{
    float size = text.fontSize * layout.scale;
    // The smaller of the two, so a minimum above the wanted size cannot raise the text: with a
    // font size of 40, a minimum of 50 and scale 1.5, both limits are 60.
    float floor = std::min(text.minFontSize, text.fontSize) * layout.scale;
    // The outline stands round the glyphs on both sides, so it takes its share of the width.
    glm::vec2 box = layout.rect.size() - glm::vec2(2 * std::max(text.outlineWidth, 0.0f) * layout.scale, 0);
    // An outline wider than the rect would make the box negative, so it stops at zero.
    return font.fit(text.text, size, floor, glm::max(box, glm::vec2(0)), text.wrap, lines);
}

// Adds the quad for one glyph with the pen on the baseline. The shape's fields mean something else
// here than in addShape: the scale from baked to screen pixels, the outline width in pixels and
// the packed outline colour.
void UiRenderer::addGlyph(glm::vec2 pen, float scale, const GlyphQuad& g, glm::vec4 color, glm::vec2 outline)
{
    // Glyphs with nothing to show, such as a space, add no quad; the caller still moves the pen
    // past them.
    if (g.x1 <= g.x0)
        return;
    // The font's offsets are y down; the screen is y up.
    glm::vec2 min(pen.x + g.x0 * scale, pen.y - g.y1 * scale);
    // Flipping y swaps the two edges: with the pen at 100 and scale 0.5, offsets from -40 to 10
    // cover 95 to 120. The atlas rows run downwards too, so v1 belongs to the lower edge.
    glm::vec2 max(pen.x + g.x1 * scale, pen.y - g.y0 * scale);
    glm::vec4 shape(scale, outline.x, outline.y, static_cast<float>(Text));
    m_vertices.push_back({ { min.x, min.y }, { g.u0, g.v1 }, color, shape });
    m_vertices.push_back({ { max.x, min.y }, { g.u1, g.v1 }, color, shape });
    m_vertices.push_back({ { max.x, max.y }, { g.u1, g.v0 }, color, shape });
    m_vertices.push_back({ { min.x, max.y }, { g.u0, g.v0 }, color, shape });
}

// White text with a black outline differs by 1 and gets it; text of grey 0.2 with a black outline
// differs by 0.2 and does not. fitText and placeLines reserve the outline's room either way, so a
// change of colour does not move the text.
bool drawsOutline(const engine::UiText& text)
{
    // An outline only where it sets the text off: dark text keeps no dark rim that would blur it.
    return text.outlineWidth > 0 && std::abs(luminance(text.color) - luminance(text.outlineColor)) > 0.3f;
}

// Gives each line its box, at the same index as in lines. The block of lines is centred vertically
// in the rect whatever its height, so one that is too tall stands out equally above and below.
void placeLines(const FontAtlas& font, const engine::UiText& text, const engine::UiLayout& layout, float size,
    const std::vector<TextLine>& lines, std::vector<LineBox>& boxes)
{
    boxes.clear();
    glm::vec2 min = layout.rect.min;
    glm::vec2 max = layout.rect.max;
    float inset = std::max(text.outlineWidth, 0.0f) * layout.scale;
    // The font's metrics are in baked pixels; size over baked height brings them to the screen.
    float lineHeight = font.lineHeight() * size / font.bakedHeight();
    float top = (min.y + max.y) * 0.5f + lineHeight * static_cast<float>(lines.size()) * 0.5f;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        float width = lines[n].width;
        // The inset leaves room for the outline at the edge the text is set against. Centred text
        // needs none, as fitText already narrowed the box on both sides.
        float x = text.align == engine::TextAlign::Left ? min.x + inset
            : text.align == engine::TextAlign::Right    ? max.x - inset - width
                                                        : (min.x + max.x - width) * 0.5f;
        float lineTop = top - lineHeight * static_cast<float>(n);
        boxes.push_back({ { x, lineTop - lineHeight }, { x + width, lineTop } });
    }
}

void UiRenderer::addText(const engine::UiText& text, const engine::UiLayout& layout)
{
    if (!m_font.loaded() || text.text.empty() || text.color.a <= 0)
        return;
    // Must come before placeLines, which reads the lines found here. m_lines and m_boxes are
    // scratch storage shared by all texts and hold only the latest one.
    float size = fitText(m_font, text, layout, m_lines).size;
    placeLines(m_font, text, layout, size, m_lines, m_boxes);
    float scale = size / m_font.bakedHeight();
    // The outline cannot reach past the distance field's spread.
    float outlinePixels = std::min(text.outlineWidth * layout.scale, static_cast<float>(FontAtlas::kSpread) * scale - 0.5f);
    // For very small text the limit from the spread falls below zero; it is raised to 0, which the
    // shader takes as no outline.
    glm::vec2 outline(drawsOutline(text) ? std::max(outlinePixels, 0.0f) : 0.0f, packColor(text.outlineColor));
    std::string_view all = text.text;
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        const TextLine& line = m_lines[n];
        // The box's upper edge less the ascent is the baseline, where the glyph offsets start.
        glm::vec2 pen(m_boxes[n].min.x, m_boxes[n].max.y - m_font.ascent() * scale);
        // There is no increment because nextCodepoint moves i past the bytes it reads. The line's
        // begin and end are offsets into the whole text, not into the line.
        for (std::size_t i = line.begin; i < line.end;) {
            const GlyphQuad& g = m_font.glyph(nextCodepoint(all, i));
            addGlyph(pen, scale, g, text.color, outline);
            pen.x += g.advance * scale;
        }
    }
}

// Makes sure the index buffer covers at least this many quads. The pattern depends only on a
// quad's position in the list, so the buffer is rewritten only to grow. m_vao has to be bound,
// since the binding below is recorded in whichever vertex array is current.
void UiRenderer::ensureIndices(std::size_t quads)
{
    if (quads <= m_indexQuads)
        return;
    // Grows with room to spare: a need for 100 quads makes indices for 214, so small increases
    // from frame to frame cost nothing.
    m_indexQuads = quads + quads / 2 + 64;
    m_indexScratch.resize(m_indexQuads * 6);
    for (std::size_t q = 0; q < m_indexQuads; ++q) {
        auto base = static_cast<std::uint32_t>(q * 4);
        // Two triangles sharing the diagonal: quad 2 starts at vertex 8 and gives 8, 9, 10 and 8,
        // 10, 11.
        const std::uint32_t quad[6] = { base, base + 1, base + 2, base, base + 2, base + 3 };
        std::copy(quad, quad + 6, m_indexScratch.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indexScratch.size() * sizeof(std::uint32_t)), m_indexScratch.data(), GL_STATIC_DRAW);
}

// Draws the quads of the last build() into the framebuffer and viewport the caller has set.
// screenSize has to be in the same pixels as the layouts, or everything is stretched.
void UiRenderer::draw(glm::vec2 screenSize)
{
    std::size_t quads = quadCount();
    if (quads == 0 || !m_program.valid())
        return;
    glBindVertexArray(m_vao);
    // After the vertex array is bound and before the draw call, which would otherwise read past
    // the end of the index buffer.
    ensureIndices(quads);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // New storage only when it must grow (see MeshBatch::upload).
    if (m_vertices.size() > m_vboCapacity) {
        // This capacity counts vertices, while m_indexQuads counts quads.
        m_vboCapacity = m_vertices.size() + m_vertices.size() / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboCapacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data());
    m_program.use();
    glUniform2f(m_screen, screenSize.x, screenSize.y);
    glUniform1i(m_program.uniform("uFont"), 0);
    // The shader turns atlas values back into pixels with this, so it must be the spread the atlas
    // was baked with.
    glUniform1f(m_program.uniform("uSpread"), static_cast<float>(FontAtlas::kSpread));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha gathers coverage: a half transparent
    // quad over an opaque pixel gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would drop
    // to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}
