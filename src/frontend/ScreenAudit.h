// ScreenAudit: what a demanding player would fault on the screen a World shows now, found from its UI tree
// and from the frame drawn by the real renderer.
//
// What is audited is what the player looks at: the UI drawn after the topmost dimming layer that covers the
// whole screen (a panel's backdrop, an ad placard), or all of it when there is none. Every check reads the
// rectangles the layout gives and the texts as the renderer fits them:
//
//   fault       | when
//   ------------+---------------------------------------------------------------------------------------------
//   overlap     | two controls (buttons, and sliders and text inputs that take presses) share more than a
//               | pixel each way; a control inside another does not count
//   tap target  | a control is smaller than 96 x 96 reference pixels (the 1080 x 1920 canvas)
//   off screen  | a control, a text's lines or a visible image reaches past the screen's edge
//   overflow    | a child of a UiStack stands outside its stack
//   spill       | a text does not fit its box even at its smallest size
//   straddles   | a text's lines lie partly on a visible image and partly off it (a price half on a tile),
//               | or on another text
//   covered     | a visible image or text drawn after a text lies over its lines (but a text that an opaque
//               | overlay laid over its own tile hides whole, a "Claimed" mark, is out of sight on purpose)
//   contrast    | a text is below 4.5:1 against what lies behind it: the darkest (or, for dark text, the
//               | lightest) few percent of the frame drawn without texts under its lines; an outline at least
//               | 2 reference pixels wide is what lies behind its text
//
// Needs a current GL context (the renderer's); draws the frame twice, and leaves the World as it found it
// (texts are hidden for the second frame by their colour's alpha, which no component reads meanwhile).
// Rotation is not audited, as it is not drawn.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace frontend {

class Renderer;

struct AuditRules {
    float minContrast { 4.5f };
    glm::vec2 minTapTarget { 96, 96 };
    float minOutline { 2 };
    // Screen pixels two rectangles may share before they overlap.
    float slack { 1.5f };
};

struct AuditFault {
    std::string kind;
    std::string object;
    std::string detail;
    // kind: "object" detail
    std::string line() const;
};

struct AuditReport {
    std::vector<AuditFault> faults;
    int controls { 0 };
    int texts { 0 };
    // The frame as the player sees it (RGBA, top row first), for pictures.
    std::vector<std::uint8_t> picture;
};

AuditReport auditScreen(engine::World& world, Renderer& renderer, glm::ivec2 pixels, const AuditRules& rules = {});

// WCAG's contrast ratio of two sRGB colours (1 to 21).
float contrastRatio(glm::vec3 a, glm::vec3 b);

}
