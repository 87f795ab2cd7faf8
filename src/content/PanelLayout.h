// PanelLayout: the one shape of the game's pop-ups, for every panel of both scenes: the scene dimmed, and on
// it a card whose column holds, top to bottom, a title, a body, one primary action, secondary actions and a
// quiet way out. The card is a UiStack that fits its content: a part that is hidden takes no room, nothing is
// placed by hand, and nothing can overlap.
//
//   NAME            the backdrop on a canvas above the scene's (addPanel): activation shows and hides it
//     Card          the column
//       Title       the panel's title (wraps, then shrinks to fit)
//       Body        a column for what the panel shows (texts, icons, rows): bodyText, iconRow, ...
//       Actions     a column: the primary action, then rows of secondary ones, then the way out
//
// A price belongs to its button: priceTag puts the coin and the amount on the button's right, and the label
// takes the room left beside it. Every control is at least 110 high, over the 96 a finger needs.
#pragma once

#include "Theme.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace engine {
class GameObject;
class UiButton;
class UiText;
class World;
}

namespace content {

inline constexpr float kCardWidth = 920;
// The room inside the card's padding: what a body text or a full-width action spans.
inline constexpr float kCardInner = kCardWidth - 2 * 56;

struct Panel {
    engine::GameObject* backdrop;
    engine::GameObject* card;
    engine::UiText* title;
    engine::GameObject* body;
    engine::GameObject* actions;
};

// A hidden panel with its title, an empty body and no actions yet.
Panel buildPanel(engine::World& world, const char* name, engine::GameObject& canvas, std::string_view title);

// A text of the body, wrapped inside the card over at most `lines` lines of `size`.
engine::UiText& bodyText(engine::World& world, engine::GameObject& parent, const char* name, std::string_view text, float size = 52,
    int lines = 2);
// A row of the body, `height` high, its children side by side and centred (icons, an icon and its count).
engine::GameObject& bodyRow(engine::World& world, engine::GameObject& parent, const char* name, float height, float spacing = 24);
// A procedural picture in a row or column of a panel.
engine::GameObject& panelIcon(engine::World& world, engine::GameObject& parent, const char* name, const char* sprite, float size,
    glm::vec4 color);

// The panel's one primary action (in its Actions column, or a column within it): the full width of the card,
// in the go colour unless told.
engine::UiButton& primaryAction(engine::World& world, engine::GameObject& column, const char* name, std::string_view label,
    glm::vec4 color = palette::kButtonGo);
// A secondary action: a full-width button, or, in a row made by actionRow, one of its equal shares.
engine::UiButton& secondaryAction(engine::World& world, engine::GameObject& parent, const char* name, std::string_view label,
    glm::vec4 color = palette::kButtonQuiet);
// A row of actions that share the card's width evenly.
engine::GameObject& actionRow(engine::World& world, engine::GameObject& column, const char* name, float height = 130);
// A quiet way out: text on the card with only a faint face, at the foot of the column or as a share of a row.
engine::UiButton& wayOut(engine::World& world, engine::GameObject& parent, const char* name, std::string_view label);
// A column of its own inside the card (a part the scene shows and hides as one), fitting its content.
engine::GameObject& panelColumn(engine::World& world, engine::GameObject& parent, const char* name, float spacing = 24);
// A button of `size` whose label stands in a row, so tags can stand beside it (priceTag, videoTag).
engine::UiButton& rowButton(engine::World& world, engine::GameObject& parent, const char* name, std::string_view label, glm::vec2 size,
    glm::vec4 color, float fontSize);

// The price on a button made by rowButton or the actions above: a chip with the coin and `amount`; the
// returned text is the amount, for the component that keeps it current.
engine::UiText& priceTag(engine::World& world, engine::UiButton& button, std::string_view amount = "");
// The mark of a rewarded video on a button: a chip with the play sign.
void videoTag(engine::World& world, engine::UiButton& button);
// Hides the panel with its shrink (UiTransition) when the button is clicked.
void closesPanel(engine::UiButton& button, engine::GameObject& backdrop);

}
