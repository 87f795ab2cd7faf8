/*
 * Builds every pop-up from nested UiStacks: buildPanel makes a full backdrop holding a card
 * column, and returns pointers to the title, body and actions for callers to fill. The buttons all
 * come from rowButton, so each is a horizontal stack with a child named "Label"; wayOut restyles
 * that child, and priceTag and videoTag append a chip after it. Widths follow from the parent: in
 * a horizontal stack a button asks for 0 and leaves its width to the row. closesPanel then ties a
 * finished button to the backdrop.
 */
#include "PanelLayout.h"

#include "UiBuild.h"

#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTransition.h"

#include <string>

namespace content {

namespace {

constexpr float kPrimaryHeight = 160;
constexpr float kSecondaryHeight = 130;
constexpr float kWayOutHeight = 110;

// Only the width is fixed; the height goes in as 0 because fitContent lets the children decide it.
engine::UiStack& column(engine::World& world, const char* name, engine::GameObject& parent, float width, float spacing)
{
    engine::UiStack& stack = engine::uiStack(world, name, parent, engine::UiAxis::Vertical, { width, 0 }, spacing);
    stack.fitContent = true;
    return stack;
}

// Looks at the stack on the parent itself, not further up. A vertical stack, or a parent with no
// stack at all, counts as not being a row, so the button then gets a width of its own.
bool inRow(const engine::GameObject& parent)
{
    const auto* stack = parent.getComponent<engine::UiStack>();
    return stack && stack->axis == engine::UiAxis::Horizontal;
}

// A chip standing at the end of a button's row: a darker pill with what it holds side by side.
engine::GameObject& chip(engine::World& world, engine::UiButton& button, const char* name, float width)
{
    engine::UiStack& stack = engine::uiStack(world, name, button.gameObject(), engine::UiAxis::Horizontal, { width, 88 }, 10);
    engine::UiImage& face = image(stack.gameObject(), palette::kChip);
    // Half the height of 88, which rounds the ends into half circles.
    face.cornerRadius = 44;
    // The chip lies over its button, so it must not catch the tap meant for the button.
    face.raycastTarget = false;
    return stack.gameObject();
}

}

Panel buildPanel(engine::World& world, const char* name, engine::GameObject& canvas, std::string_view title)
{
    Panel panel {};
    panel.backdrop = &addPanel(world, name, canvas, palette::kScrim);
    engine::UiStack& card = column(world, "Card", *panel.backdrop, kCardWidth, 40);
    // The side padding has to agree with kCardInner: 920 - 2 * 56 = 808. The title, body and
    // actions are all made that wide, so change the two together.
    card.padding = { 56, 56, 64, 56 };
    image(card.gameObject(), palette::kCard).cornerRadius = 56;
    panel.card = &card.gameObject();
    panel.title = &sizedText(world, "Title", card.gameObject(), title, 84, { 0, 0 }, { kCardInner, 120 });
    panel.body = &column(world, "Body", card.gameObject(), kCardInner, 24).gameObject();
    panel.actions = &column(world, "Actions", card.gameObject(), kCardInner, 24).gameObject();
    // Deactivating the backdrop hides the whole card with it. Callers go on filling the body and
    // actions through the returned pointers while the panel is hidden.
    panel.backdrop->setActive(false);
    return panel;
}

// The height is reserved from the size and line count, not measured from the text: the defaults
// give 52 * 1.25 * 2 = 130. Raise `lines` for longer text.
engine::UiText& bodyText(engine::World& world, engine::GameObject& parent, const char* name, std::string_view text, float size, int lines)
{
    return sizedText(world, name, parent, text, size, { 0, 0 }, { kCardInner, size * 1.25f * static_cast<float>(lines) });
}

engine::GameObject& bodyRow(engine::World& world, engine::GameObject& parent, const char* name, float height, float spacing)
{
    return engine::uiStack(world, name, parent, engine::UiAxis::Horizontal, { kCardInner, height }, spacing).gameObject();
}

engine::GameObject& panelIcon(engine::World& world, engine::GameObject& parent, const char* name, const char* sprite, float size,
    glm::vec4 color)
{
    return addIcon(world, name, parent, sprite, { 0, 0 }, size, color);
}

engine::UiButton& rowButton(engine::World& world, engine::GameObject& parent, const char* name, std::string_view label, glm::vec2 size,
    glm::vec4 color, float fontSize)
{
    engine::UiStack& row = engine::uiStack(world, name, parent, engine::UiAxis::Horizontal, size, 16);
    row.mainAlign = engine::UiAlign::Stretch;
    row.padding = { 28, 28, 0, 0 };
    // Low buttons get round ends, and from a height of 80 up the radius stays at 40: 60 high gives
    // 30, 160 high gives 40.
    image(row.gameObject(), color).cornerRadius = std::min(size.y * 0.5f, 40.0f);
    auto& button = row.gameObject().addComponent<engine::UiButton>();
    // The width of 0 lets Stretch give the label whatever the padding and any tags leave. The name
    // "Label" is looked up by wayOut and the settings switches, so it must stay.
    sizedText(world, "Label", row.gameObject(), label, fontSize, { 0, 0 }, { 0, size.y - 24 });
    return button;
}

engine::UiButton& primaryAction(engine::World& world, engine::GameObject& column, const char* name, std::string_view label, glm::vec4 color)
{
    return rowButton(world, column, name, label, { kCardInner, kPrimaryHeight }, color, 60);
}

engine::UiButton& secondaryAction(engine::World& world, engine::GameObject& parent, const char* name, std::string_view label, glm::vec4 color)
{
    // In a row the buttons share its width; on their own they span the card.
    return rowButton(world, parent, name, label, { inRow(parent) ? 0.0f : kCardInner, kSecondaryHeight }, color, 50);
}

engine::GameObject& actionRow(engine::World& world, engine::GameObject& column, const char* name, float height)
{
    engine::UiStack& row = engine::uiStack(world, name, column, engine::UiAxis::Horizontal, { kCardInner, height }, 24);
    // Buttons that ask for width 0 are stretched to equal shares: two of them in the 808 wide row,
    // with its gap of 24, get 392 each.
    row.mainAlign = engine::UiAlign::Stretch;
    row.crossAlign = engine::UiAlign::Stretch;
    return row.gameObject();
}

engine::UiButton& wayOut(engine::World& world, engine::GameObject& parent, const char* name, std::string_view label)
{
    // A faint face, so the quiet control still reads as one to tap without competing with the actions.
    glm::vec2 size { inRow(parent) ? 0.0f : kCardInner * 0.62f, kWayOutHeight };
    // Alone, the control is 808 * 0.62, about 501, wide, so it is narrower than the actions above
    // it.
    engine::UiButton& button = rowButton(world, parent, name, label, size, { 1, 1, 1, 0.07f }, 48);
    // Undoes the look of a normal button label. It depends on the child name rowButton uses; if
    // nothing by that name is found, the label keeps its standard colour and outline.
    if (engine::Transform* text = button.gameObject().transform().find("Label")) {
        auto* labelText = text->gameObject().getComponent<engine::UiText>();
        labelText->color = palette::kCardQuietText;
        labelText->outlineWidth = 0;
    }
    return button;
}

engine::GameObject& panelColumn(engine::World& world, engine::GameObject& parent, const char* name, float spacing)
{
    return column(world, name, parent, kCardInner, spacing).gameObject();
}

// The chip's 230 has to hold the coin (62), the gap (10) and the amount (130), 202 together. A
// wider amount needs a wider chip.
engine::UiText& priceTag(engine::World& world, engine::UiButton& button, std::string_view amount)
{
    engine::GameObject& tag = chip(world, button, "Price", 230);
    panelIcon(world, tag, "Coin", "coin", 62, palette::kCoin);
    return sizedText(world, "Amount", tag, amount, 50, { 0, 0 }, { 130, 76 });
}

void videoTag(engine::World& world, engine::UiButton& button)
{
    engine::GameObject& tag = chip(world, button, "Video", 110);
    panelIcon(world, tag, "Play", "play", 52, palette::kText);
}

// The listener holds a Ref and tests it on each click, so a panel destroyed earlier is skipped.
// The transition is also looked up on the click, so one added after this call is still used;
// without one the panel is simply switched off.
void closesPanel(engine::UiButton& button, engine::GameObject& backdrop)
{
    engine::Ref<engine::GameObject> target(backdrop);
    button.addListener([target] {
        if (!target)
            return;
        if (auto* transition = target->getComponent<engine::UiTransition>())
            transition->hide();
        else
            target->setActive(false);
    });
}

}
