/*
 * Turns a world's UI into a flat list of elements, each with its screen rectangle and the lines of
 * its text, then checks them against each other, the screen and the pixels of a rendered frame.
 * The entry function renders the frame as shown, collects the elements, finds the topmost
 * full-screen layer, renders again with the texts at alpha 0, and checks against that second
 * picture. An element's index is also its place in the drawing order, so a higher index counts as
 * lying on top. Collecting must come before finding the layer, and both before the check, which
 * moves the report out and so serves once.
 */
#include "ScreenAudit.h"

#include "Renderer.h"
#include "UiRenderer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

using engine::ScreenRect;

// One UI object in the flat list. The parent is an index into the same list, -1 for a canvas root,
// and stands before its children. The pointers are borrowed from the world, so the list is good
// only while those objects and components live.
struct Element {
    engine::GameObject* object;
    int parent;
    engine::UiLayout layout;
    // Screen pixels per reference unit: at 0.5, a rectangle 60 pixels wide measures 120 units.
    float canvasScale;
    const engine::UiImage* image;
    const engine::UiText* text;
    bool control;
    // A text's lines as drawn, and whether they fit their box.
    std::vector<LineBox> lines;
    // Stays true for an element without a text to fit.
    bool fits { true };
};

// An image under half alpha counts as too faint to cover a text or to be faulted at the screen's
// edge.
bool visibleImage(const Element& e)
{
    return e.image && e.image->color.a >= 0.5f;
}

// The alpha test matters to the order in auditScreen: while the texts are hidden, this is false
// for all of them.
bool hasText(const Element& e)
{
    return e.text && !e.text->text.empty() && e.text->color.a > 0;
}

// For rectangles that do not meet, max falls below min on some axis; overlaps reads that as a
// negative extent.
ScreenRect intersection(const ScreenRect& a, const ScreenRect& b)
{
    return { glm::max(a.min, b.min), glm::min(a.max, b.max) };
}

// The shared area must exceed the slack on both axes: with a slack of 1.5, sharing 40 x 1 pixels
// is no overlap.
bool overlaps(const ScreenRect& a, const ScreenRect& b, float slack)
{
    ScreenRect both = intersection(a, b);
    return both.max.x - both.min.x > slack && both.max.y - both.min.y > slack;
}

// Each edge may stick out by up to the slack; a slack of 0 asks for full containment.
bool inside(const ScreenRect& inner, const ScreenRect& outer, float slack)
{
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack && inner.max.x <= outer.max.x + slack
        && inner.max.y <= outer.max.y + slack;
}

ScreenRect rectOf(const LineBox& box)
{
    return { box.min, box.max };
}

// Names from the root down, joined by slashes, as in "Canvas/Panel/Title".
std::string pathOf(const engine::GameObject& object)
{
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Undoes the sRGB curve for a channel in 0 to 1; 0.5 becomes about 0.21.
float channelToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so black gives 0 and white gives 1.
float relativeLuminance(glm::vec3 c)
{
    return 0.2126f * channelToLinear(c.r) + 0.7152f * channelToLinear(c.g) + 0.0722f * channelToLinear(c.b);
}

// Holds the element list and the report for one audit. World and font are kept by reference and
// must outlive it.
class Auditor {
public:
    Auditor(engine::World& world, const FontAtlas& font, glm::ivec2 pixels, const AuditRules& rules)
        : m_world(world)
        , m_font(font)
        , m_pixels(pixels)
        , m_rules(rules)
        , m_screen { { 0, 0 }, glm::vec2(pixels) }
    {
    }

    void collect();
    void findTopLayer();
    AuditReport check(const std::vector<std::uint8_t>& textless);
    const std::vector<Element>& elements() const { return m_elements; }

private:
    void walk(engine::GameObject& object, const engine::UiLayout& parent, int parentIndex, float canvasScale, bool root);
    bool isAncestor(int ancestor, int of) const;
    // The layer itself is left out: with the top layer at index 4 the audit starts at 5, and with
    // -1 it takes in everything.
    bool audited(std::size_t i) const { return static_cast<int>(i) > m_topLayer; }
    void fault(const char* kind, const Element& e, std::string detail)
    {
        m_report.faults.push_back({ kind, pathOf(*e.object), std::move(detail) });
    }
    glm::vec2 reference(const ScreenRect& r, float canvasScale) const { return r.size() / canvasScale; }

    void checkControls();
    void checkPlacement();
    bool hidden(std::size_t i) const;
    void checkText(std::size_t i, const std::vector<std::uint8_t>& textless);
    float backgroundContrast(const Element& e, const std::vector<std::uint8_t>& textless) const;

    engine::World& m_world;
    const FontAtlas& m_font;
    glm::ivec2 m_pixels;
    AuditRules m_rules;
    ScreenRect m_screen;
    std::vector<Element> m_elements;
    int m_topLayer { -1 };
    AuditReport m_report;
};

void Auditor::collect()
{
    std::vector<engine::Canvas*> canvases;
    m_world.visitActive([&](engine::GameObject& object) {
        if (auto* canvas = object.getComponent<engine::Canvas>(); canvas && canvas->enabled())
            canvases.push_back(canvas);
        return true;
    });
    // Canvases with a higher sort order come later in the list; the stable sort keeps equal ones
    // in the order they were visited.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortOrder() < b->sortOrder(); });
    for (engine::Canvas* canvas : canvases) {
        engine::UiLayout root = engine::uiLayoutOf(canvas->gameObject());
        walk(canvas->gameObject(), root, -1, canvas->scaleFactor(glm::vec2(m_pixels)), true);
    }
}

// Adds the object before its children, depth first, so that list order follows drawing order. The
// layout passed in is the parent's, except for a canvas root, whose own layout is already worked
// out.
void Auditor::walk(engine::GameObject& object, const engine::UiLayout& parent, int parentIndex, float canvasScale, bool root)
{
    // Returning here drops the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.isDestroying())
        return;
    if (!root && object.getComponent<engine::Canvas>())
        return; // a nested canvas draws in its own turn
    Element e { &object, parentIndex, parent, canvasScale, nullptr, nullptr, false, {}, true };
    // An object without a UiRect keeps its parent's rectangle and hands it on to its children.
    if (const auto* rect = object.getComponent<engine::UiRect>(); rect && !root)
        e.layout = engine::layoutWithin(parent, *rect);
    if (const auto* image = object.getComponent<engine::UiImage>(); image && image->enabled())
        e.image = image;
    if (const auto* text = object.getComponent<engine::UiText>(); text && text->enabled())
        e.text = text;
    if (const auto* button = object.getComponent<engine::UiButton>(); button && button->enabled())
        e.control = true;
    if (const auto* slider = object.getComponent<engine::UiSlider>(); slider && slider->enabled() && slider->interactable)
        e.control = true;
    if (const auto* input = object.getComponent<engine::UiTextInput>(); input && input->enabled() && input->interactable)
        e.control = true;
    // Lines are computed only for texts that show, so the line list of any other element is empty.
    if (hasText(e)) {
        std::vector<TextLine> lines;
        FontAtlas::Fitted fitted = fitText(m_font, *e.text, e.layout, lines);
        e.fits = fitted.fits;
        placeLines(m_font, *e.text, e.layout, fitted.size, lines, e.lines);
    }
    // Copied before the element is moved away. A reference into the list would not do either, as
    // the recursion grows the vector and may move its storage.
    engine::UiLayout layout = e.layout;
    m_elements.push_back(std::move(e));
    int index = static_cast<int>(m_elements.size()) - 1;
    for (engine::Transform* child : object.transform().children())
        walk(child->gameObject(), layout, index, canvasScale, false);
}

// Climbs the parent indices until a root's -1. An element is not its own ancestor.
bool Auditor::isAncestor(int ancestor, int of) const
{
    for (int i = m_elements[static_cast<std::size_t>(of)].parent; i >= 0; i = m_elements[static_cast<std::size_t>(i)].parent) {
        if (i == ancestor)
            return true;
    }
    return false;
}

// The last match wins, so of two stacked backdrops the upper one counts. Alpha 0.3 is enough for a
// dimming layer, and it may fall 2 pixels short of each screen edge.
void Auditor::findTopLayer()
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const Element& e = m_elements[i];
        if (e.image && e.image->color.a >= 0.3f && inside(m_screen, e.layout.rect, 2))
            m_topLayer = static_cast<int>(i);
    }
}

void Auditor::checkControls()
{
    std::vector<std::size_t> controls;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (audited(i) && m_elements[i].control)
            controls.push_back(i);
    }
    m_report.controls = static_cast<int>(controls.size());
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const Element& e = m_elements[controls[a]];
        glm::vec2 size = reference(e.layout.rect, e.canvasScale);
        // Half a unit of tolerance: against a minimum of 96, 95.5 passes and 95.4 is a fault.
        if (size.x + 0.5f < m_rules.minTapTarget.x || size.y + 0.5f < m_rules.minTapTarget.y)
            fault("tap target", e, fmt::format("{:.0f} x {:.0f}, smaller than {:.0f} x {:.0f}", size.x, size.y, m_rules.minTapTarget.x,
                m_rules.minTapTarget.y));
        // Starting after a reports each pair once, under the control drawn first.
        for (std::size_t b = a + 1; b < controls.size(); ++b) {
            const Element& other = m_elements[controls[b]];
            int ia = static_cast<int>(controls[a]);
            int ib = static_cast<int>(controls[b]);
            if (isAncestor(ia, ib) || isAncestor(ib, ia) || !overlaps(e.layout.rect, other.layout.rect, m_rules.slack))
                continue;
            glm::vec2 shared = reference(intersection(e.layout.rect, other.layout.rect), e.canvasScale);
            fault("overlap", e, fmt::format("overlaps \"{}\" by {:.0f} x {:.0f}", pathOf(*other.object), shared.x, shared.y));
        }
    }
}

void Auditor::checkPlacement()
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const Element& e = m_elements[i];
        if (!audited(i))
            continue;
        // A control has to be on screen even when it has no visible image.
        bool drawn = e.control || visibleImage(e);
        if (drawn && !inside(e.layout.rect, m_screen, m_rules.slack))
            fault("off screen", e, "reaches past the screen's edge");
        if (hasText(e)) {
            for (const LineBox& line : e.lines) {
                if (!inside(rectOf(line), m_screen, m_rules.slack)) {
                    fault("off screen", e, "its text reaches past the screen's edge");
                    // One line past the edge is enough; the text is reported once however many
                    // lines stick out.
                    break;
                }
            }
        }
        if (drawn || hasText(e)) {
            // Asked only of elements that a stack positions; their parent in the list is taken as
            // that stack.
            if (engine::UiStack const* stack = engine::stackLayingOut(*e.object); stack && e.parent >= 0) {
                const Element& owner = m_elements[static_cast<std::size_t>(e.parent)];
                if (!inside(e.layout.rect, owner.layout.rect, m_rules.slack))
                    fault("overflow", e, fmt::format("stands outside its stack \"{}\"", pathOf(*owner.object)));
            }
        }
    }
}

// Gathers the luminance of every pixel under the text's lines in the textless frame and returns
// the contrast ratio against a near-worst one of them.
float Auditor::backgroundContrast(const Element& e, const std::vector<std::uint8_t>& textless) const
{
    std::vector<float> behind;
    for (const LineBox& line : e.lines) {
        ScreenRect r = intersection(rectOf(line), m_screen);
        // Rounds outwards, so a pixel the line only partly touches is sampled too.
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(std::ceil(r.max.y)); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(std::ceil(r.max.x)); ++x) {
                if (x < 0 || y < 0 || x >= m_pixels.x || y >= m_pixels.y)
                    continue;
                // Screen y counts from the bottom and the frame's rows from the top, so the row is
                // flipped. In a frame 4 wide and 3 high, x 1, y 0 starts at byte (2 * 4 + 1) * 4 =
                // 36.
                std::size_t at = (static_cast<std::size_t>(m_pixels.y - 1 - y) * static_cast<std::size_t>(m_pixels.x) + static_cast<std::size_t>(x)) * 4;
                glm::vec3 c(textless[at] / 255.0f, textless[at + 1] / 255.0f, textless[at + 2] / 255.0f);
                behind.push_back(relativeLuminance(c));
            }
        }
    }
    // With no pixel to sample the highest possible ratio is returned, so the text is not faulted
    // for contrast; checkPlacement reports lines off the screen.
    if (behind.empty())
        return 21;
    std::sort(behind.begin(), behind.end());
    glm::vec3 ink(e.text->color);
    float inkLuminance = relativeLuminance(ink);
    float median = behind[behind.size() / 2];
    // Light text fails on the lightest of what is behind it, dark text on the darkest; a few percent are
    // strays (an icon's edge, a lip's shade) that no reader minds.
    float worst = inkLuminance >= median ? behind[behind.size() * 95 / 100] : behind[behind.size() * 5 / 100];
    // A faded text is its colour over what is behind it.
    float alpha = std::clamp(e.text->color.a, 0.0f, 1.0f);
    float shown = alpha * inkLuminance + (1 - alpha) * worst;
    float lighter = std::max(shown, worst);
    float darker = std::min(shown, worst);
    // White text (1) over 0.18 gives 1.05 / 0.23, about 4.6. At alpha 0.5 it shows as 0.59 and the
    // ratio drops to about 2.8.
    return (lighter + 0.05f) / (darker + 0.05f);
}

// Whether an opaque overlay laid over the text's own tile hides all of its lines (a "Claimed" mark over a
// day): such a text is put out of sight on purpose. Anything else lying over a text is a fault (covered).
bool Auditor::hidden(std::size_t i) const
{
    const Element& e = m_elements[i];
    for (std::size_t j = i + 1; j < m_elements.size(); ++j) {
        const Element& over = m_elements[j];
        const auto* rect = over.object->getComponent<engine::UiRect>();
        if (!audited(j) || !over.image || over.image->color.a < 0.99f || !rect || !rect->overlay || over.parent < 0
            || !isAncestor(over.parent, static_cast<int>(i)))
            continue;
        bool all = true;
        for (const LineBox& line : e.lines)
            all = all && inside(rectOf(line), over.layout.rect, 0);
        if (all)
            return true;
    }
    return false;
}

// Expects a text that is audited and visible, with its alpha restored.
void Auditor::checkText(std::size_t i, const std::vector<std::uint8_t>& textless)
{
    const Element& e = m_elements[i];
    if (hidden(i))
        return;
    ++m_report.texts;
    if (!e.fits)
        fault("spill", e, fmt::format("\"{}\" does not fit its box of {:.0f} x {:.0f} even at {:.0f} px", e.text->text,
            e.layout.rect.size().x / e.canvasScale, e.layout.rect.size().y / e.canvasScale, std::min(e.text->minFontSize, e.text->fontSize)));
    // What the text is drawn on: the last opaque image under all of its lines. Anything drawn before that
    // is hidden where the text stands.
    std::size_t backing = 0;
    // The search runs up to i and keeps the last match, the image nearest beneath the text.
    // Without a match it stays 0, and the loop below starts at the front of the list.
    for (std::size_t j = 0; j < i; ++j) {
        const Element& under = m_elements[j];
        if (!audited(j) || !under.image || under.image->color.a < 0.99f)
            continue;
        bool all = true;
        for (const LineBox& line : e.lines)
            all = all && inside(rectOf(line), under.layout.rect, 0);
        if (all)
            backing = j;
    }
    // Ends the loop at the first fault, so a text gets at most one "covered" or "straddles".
    bool reported = false;
    for (std::size_t j = backing; j < m_elements.size() && !reported; ++j) {
        if (j == i || !audited(j))
            continue;
        const Element& other = m_elements[j];
        bool image = visibleImage(other) && !inside(m_screen, other.layout.rect, 2);
        bool text = hasText(other);
        if (!image && !text)
            continue;
        for (const LineBox& line : e.lines) {
            ScreenRect ink = rectOf(line);
            bool on = false;
            if (text) {
                for (const LineBox& theirs : other.lines)
                    on = on || overlaps(ink, rectOf(theirs), m_rules.slack);
            } else
                on = overlaps(ink, other.layout.rect, m_rules.slack);
            if (!on)
                continue;
            if (j > i) {
                fault("covered", e, fmt::format("\"{}\" lies over its text \"{}\"", pathOf(*other.object), e.text->text));
                reported = true;
            } else if (text || !inside(ink, other.layout.rect, m_rules.slack)) {
                // An earlier image that holds the line within the slack is simply its background,
                // while touching an earlier text is always a fault.
                fault("straddles", e, fmt::format("its text \"{}\" lies partly on \"{}\"", e.text->text, pathOf(*other.object)));
                reported = true;
            }
            break;
        }
    }
    float ratio = backgroundContrast(e, textless);
    // A wide enough outline can only help: the better of the two ratios counts.
    if (drawsOutline(*e.text) && e.text->outlineWidth >= m_rules.minOutline)
        ratio = std::max(ratio, contrastRatio(glm::vec3(e.text->color), glm::vec3(e.text->outlineColor)));
    if (ratio < m_rules.minContrast)
        fault("contrast", e, fmt::format("\"{}\" stands {:.1f}:1 against what is behind it", e.text->text, ratio));
}

AuditReport Auditor::check(const std::vector<std::uint8_t>& textless)
{
    checkControls();
    checkPlacement();
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (audited(i) && hasText(m_elements[i]))
            checkText(i, textless);
    }
    return std::move(m_report);
}

}

// The order of the two colours does not matter. The 0.05 keeps the divisor above zero for black.
float contrastRatio(glm::vec3 a, glm::vec3 b)
{
    float la = relativeLuminance(a);
    float lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string AuditFault::line() const
{
    return kind + ": \"" + object + "\" " + detail;
}

AuditReport auditScreen(engine::World& world, Renderer& renderer, glm::ivec2 pixels, const AuditRules& rules)
{
    std::vector<std::uint8_t> picture;
    renderer.render(world, pixels);
    Renderer::readPixels(pixels, picture);

    Auditor auditor(world, renderer.font(), pixels, rules);
    auditor.collect();
    auditor.findTopLayer();
    // The frame without its texts: what lies behind each of them.
    std::vector<std::pair<engine::UiText*, float>> hidden;
    for (const Element& e : auditor.elements()) {
        if (hasText(e)) {
            // The list holds the text as const, but it belongs to the world passed in as mutable,
            // so its alpha may be changed here.
            auto* text = const_cast<engine::UiText*>(e.text);
            hidden.emplace_back(text, text->color.a);
            text->color.a = 0;
        }
    }
    std::vector<std::uint8_t> textless;
    renderer.render(world, pixels);
    Renderer::readPixels(pixels, textless);
    // Must come before the check, which skips texts at alpha 0 and blends by the real alpha.
    for (auto& [text, alpha] : hidden)
        text->color.a = alpha;

    AuditReport report = auditor.check(textless);
    // Set after the check, since the report it returns carries no picture.
    report.picture = std::move(picture);
    return report;
}

}
