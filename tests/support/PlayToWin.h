// PlayToWin: plays the open level of the shipped gameplay scene with the autoplay bot, one tap every ten
// frames through the pick, until the level's arbiter calls it won.
#pragma once

#include "engine/Result.h"

#include <functional>

namespace engine {
class HeadlessRunner;
}

namespace testsupport {

// An error says how far the bot got (a loss, or the time ran out). `eachFrame` runs after every frame of play.
engine::Result<void> playToWin(engine::HeadlessRunner& runner, double maxSeconds = 120, const std::function<void()>& eachFrame = {});

}
