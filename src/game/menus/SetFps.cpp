/*
 * Sets the target frame rate once at start; zero or a negative `fps` only logs a warning.
 */
#include "game/menus/SetFps.h"

#include "engine/Log.h"
#include "engine/World.h"

void SetFps::start()
{
    if (fps <= 0) {
        engine::Log::warning("SetFps: a frame rate of {0} is not a rate; the frame rate is left as it was.", *fps);
        return;
    }
    world().time().setTargetFrameRate(fps);
}
