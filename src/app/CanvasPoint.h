// CanvasPoint: play scripts name screen points in the 1080 x 1920 reference canvas, x from the left and y
// from the top as in a picture; the World's input wants pixels of its screen with y up from the bottom.
// Headless the screen is the canvas (only y turns over); a window's points are scaled to its size.
#pragma once

#include "PlayScript.h"

#include <glm/vec2.hpp>

namespace app {

inline glm::vec2 screenFromCanvas(glm::vec2 canvas, glm::vec2 screen)
{
    return { canvas.x * screen.x / kCanvasWidth, screen.y - canvas.y * screen.y / kCanvasHeight };
}

inline glm::vec2 canvasFromScreen(glm::vec2 point, glm::vec2 screen)
{
    return { point.x * kCanvasWidth / screen.x, (screen.y - point.y) * kCanvasHeight / screen.y };
}

}
