// Theme: the game's one palette, and the shared materials made from it.
//
// The look is a toy tray on a calm evening sky: a cream play field with a soft peach rim, an indigo holder
// row with lighter wells, glossy springs in the eight game colours, and a UI of deep navy panels with warm
// accents and white text outlined in navy. Every colour the scenes draw with is named here (sRGB, as a
// designer picks it), so one edit retunes the whole game. Materials are made once and shared, so recolouring
// a spring only swaps references.
#pragma once

#include "game/springs/ColorOption.h"

#include "engine/Material.h"

#include <glm/vec4.hpp>

namespace content {

namespace palette {

// The backdrop behind the board, top to bottom.
inline constexpr glm::vec4 kSkyTop { 0.47f, 0.66f, 0.98f, 1 };
inline constexpr glm::vec4 kSkyBottom { 0.34f, 0.30f, 0.72f, 1 };
// The play field: tray surface, rim, and the holder row's bar, wells and lips.
inline constexpr glm::vec4 kField { 0.97f, 0.92f, 0.84f, 1 };
inline constexpr glm::vec4 kRim { 1.0f, 0.70f, 0.52f, 1 };
inline constexpr glm::vec4 kRimShade { 0.93f, 0.55f, 0.42f, 1 };
inline constexpr glm::vec4 kHolderBar { 0.30f, 0.29f, 0.55f, 1 };
inline constexpr glm::vec4 kHolderWell { 0.45f, 0.44f, 0.74f, 1 };
inline constexpr glm::vec4 kHolderWellFloor { 0.36f, 0.35f, 0.62f, 1 };
inline constexpr glm::vec4 kLock { 0.55f, 0.55f, 0.62f, 1 };
// The count badge at a spawner's foot: the colour symbols' dark round, a little lighter.
inline constexpr glm::vec4 kCountBadge { 0.12f, 0.13f, 0.26f, 0.85f };
// UI.
inline constexpr glm::vec4 kPanel { 0.13f, 0.14f, 0.32f, 0.92f };
// A pop-up's card, and the quiet text and chips on it.
inline constexpr glm::vec4 kCard { 0.16f, 0.17f, 0.32f, 1 };
inline constexpr glm::vec4 kCardQuietText { 0.78f, 0.8f, 0.96f, 1 };
inline constexpr glm::vec4 kChip { 0.05f, 0.05f, 0.16f, 0.42f };
inline constexpr glm::vec4 kPanelLight { 0.98f, 0.97f, 1.0f, 1 };
inline constexpr glm::vec4 kScrim { 0.07f, 0.06f, 0.18f, 0.62f };
inline constexpr glm::vec4 kButtonGo { 0.15f, 0.55f, 0.25f, 1 };
inline constexpr glm::vec4 kButtonAccent { 1.0f, 0.62f, 0.20f, 1 };
inline constexpr glm::vec4 kButtonQuiet { 0.36f, 0.40f, 0.78f, 1 };
inline constexpr glm::vec4 kText { 1, 1, 1, 1 };
inline constexpr glm::vec4 kTextDark { 0.12f, 0.12f, 0.26f, 1 };
inline constexpr glm::vec4 kTextOutline { 0.10f, 0.09f, 0.26f, 1 };
inline constexpr glm::vec4 kHeart { 1.0f, 0.33f, 0.42f, 1 };
inline constexpr glm::vec4 kCoin { 1.0f, 0.80f, 0.22f, 1 };
inline constexpr glm::vec4 kTicket { 0.40f, 0.86f, 0.95f, 1 };
// The three level modes, as the menu's choice and the level's indicator show them: "normal", "pro", "expert".
inline constexpr glm::vec4 kModeColors[3] { { 0.25f, 0.72f, 0.35f, 1 }, { 0.95f, 0.6f, 0.15f, 1 }, { 0.85f, 0.2f, 0.3f, 1 } };
inline constexpr glm::vec4 kConfetti[5] { { 1.0f, 0.36f, 0.45f, 1 }, { 1.0f, 0.80f, 0.22f, 1 }, { 0.36f, 0.85f, 0.50f, 1 },
    { 0.38f, 0.62f, 1.0f, 1 }, { 0.85f, 0.50f, 1.0f, 1 } };

}

// The surface material of a spring colour (the colour's marker tint, lit and glossy, casting a shadow).
engine::MaterialRef springMaterial(ColorOption color);
// The grey of an unpainted spring and of hidden carriers.
engine::MaterialRef neutralMaterial();
// A matte board material that receives the springs' shadows.
engine::MaterialRef boardMaterial(const char* name, const glm::vec4& color);

}
