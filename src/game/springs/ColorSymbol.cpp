/*
 * Looks up a glyph for a colour name in a fixed table and keeps the badge over its target by
 * projecting the target's position into the parent's layout. Hiding only sets the images' alpha to
 * zero, so lateUpdate() keeps running and can show the badge again. setColor() prepares the glyph
 * but leaves showing it to lateUpdate(), which repeats the lookup and so keeps an unknown name
 * hidden.
 */
#include "game/springs/ColorSymbol.h"

#include "game/menus/SettingsSystem.h"

#include "engine/World.h"
#include "engine/ui/UiRect.h"

#include <array>

namespace {

struct Entry {
    std::string_view name;
    ColorSymbol::Shape shape;
};

constexpr std::array<Entry, 8> kShapes { {
    { "Green", { engine::UiShape::Circle, "", { 34, 34 } } },
    { "Purple", { engine::UiShape::Sprite, "star", { 44, 44 } } },
    { "Red", { engine::UiShape::Sprite, "heart", { 40, 40 } } },
    { "Blue", { engine::UiShape::Rectangle, "", { 30, 30 } } },
    { "DarkBlue", { engine::UiShape::Sprite, "close", { 38, 38 } } },
    { "Orange", { engine::UiShape::Sprite, "play", { 38, 38 } } },
    { "Yellow", { engine::UiShape::Sprite, "check", { 42, 42 } } },
    { "Pink", { engine::UiShape::RoundedRectangle, "", { 40, 14 } } },
} };

}

// The match is exact, including case, and `shape` is left untouched when nothing matches.
bool ColorSymbol::shapeFor(std::string_view colorName, Shape& shape)
{
    for (const Entry& entry : kShapes) {
        if (entry.name == colorName) {
            shape = entry.shape;
            return true;
        }
    }
    return false;
}

void ColorSymbol::setColor(std::string_view name)
{
    colorName = std::string(name);
    Shape shape {};
    if (!glyph || !shapeFor(name, shape)) {
        setShown(false);
        return;
    }
    glyph->shape = shape.shape;
    glyph->sprite = shape.sprite;
    // Half the height rounds the ends fully: the 40 by 14 bar gets a radius of 7.
    glyph->cornerRadius = shape.size.y / 2;
    if (auto* rect = glyph->gameObject().getComponent<engine::UiRect>())
        rect->size = shape.size;
}

void ColorSymbol::setShown(bool shown)
{
    float alpha = shown ? 1.0f : 0.0f;
    if (badge)
        badge->color.a = shown ? 0.78f : 0.0f;
    if (glyph)
        glyph->color.a = alpha;
}

void ColorSymbol::lateUpdate()
{
    // A spring cleared this frame is gone before the frame is drawn: its badge goes with it, never alone.
    if (!target || target->isDestroying()) {
        setShown(false);
        world().destroy(gameObject());
        return;
    }
    if (!camera)
        camera = engine::Camera::main(world());
    Shape shape {};
    engine::Transform* parent = transform().parent();
    // The settings' switch holds for the springs already on the board as for those still to come.
    if (!camera || !parent || !target->activeInHierarchy() || !shapeFor(colorName, shape) || !SettingsSystem::colorSymbolsShown(world().store())) {
        setShown(false);
        return;
    }
    glm::vec3 screen = camera->worldToScreenPoint(target->transform().position());
    if (screen.z <= 0) {
        setShown(false);
        return;
    }
    engine::UiLayout layout = engine::uiLayoutOf(parent->gameObject());
    // Turns screen pixels into layout units from the parent's centre: with the centre at (540,
    // 960) and a scale of 2, the point (640, 960) becomes (50, 0). A scale of zero or less is
    // replaced by 1 to avoid a bad division.
    float scale = layout.scale > 0 ? layout.scale : 1.0f;
    glm::vec2 local = (glm::vec2(screen) - layout.rect.center()) / scale;
    transform().setLocalPosition({ local.x, local.y, 0 });
    setShown(true);
}
