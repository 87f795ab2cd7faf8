// PlayToWin: plays the open level of the shipped gameplay scene until the level's arbiter calls it won: in the
// order of taps its level file proves winning (its "certificate"), at a player's pace through the pick, or, for
// a layout without one, with the autoplay bot, one tap every ten frames.
#pragma once

#include "engine/Result.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {
class HeadlessRunner;
}

namespace content {
class AutoplayBot;
}

namespace play {
class PacedOrder;
}

class GameManager;

namespace testsupport {

// A play from the level's first frame to its win, a frame at a time for a test that looks in between.
class WinningPlay {
public:
    // `gameData` holds the levels/NNN.json the scene plays (the shipped data when empty).
    explicit WinningPlay(engine::HeadlessRunner& runner, const std::filesystem::path& gameData = {});
    ~WinningPlay();

    // One frame of play (the two frames of a tap when one is due).
    void step();
    // Plays on until the level is won or lost, at most `maxSeconds` of game time; an error says how far it got.
    engine::Result<void> finish(double maxSeconds = 120, const std::function<void()>& eachFrame = {});

private:
    bool ended() const;

    engine::HeadlessRunner& m_runner;
    GameManager* m_manager { nullptr };
    std::unique_ptr<play::PacedOrder> m_order;
    std::unique_ptr<content::AutoplayBot> m_bot;
};

// WinningPlay(runner, gameData).finish(maxSeconds, eachFrame), or an error when no level is open.
engine::Result<void> playToWin(engine::HeadlessRunner& runner, double maxSeconds = 120, const std::function<void()>& eachFrame = {},
    const std::filesystem::path& gameData = {});

}
