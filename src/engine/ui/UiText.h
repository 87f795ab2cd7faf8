// UiText: a text display in the UI, drawn from the front end's font atlas.
//
// The text fits its box: it wraps between words (when `wrap` is set), and when the lines still run past the
// box's width or height it is drawn smaller, down to `minFontSize` at the least. A text that does not fit
// even there runs over its box, which the screen audit reports: a box is never cut.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class TextAlign { Left, Center, Right };

class UiText final : public Component {
public:
    std::string text;
    float fontSize { 48 }; // reference pixels
    // The smallest size the text may shrink to in order to fit its box (never above fontSize).
    float minFontSize { 30 };
    glm::vec4 color { 1 };
    TextAlign align { TextAlign::Center };
    bool wrap { true };
    bool raycastTarget { false };
    // An outline in reference pixels round every glyph (0: none), so text stays readable over a busy
    // picture such as the board.
    float outlineWidth { 0 };
    glm::vec4 outlineColor { 0, 0, 0, 1 };
};

}
