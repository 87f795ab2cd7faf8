// AutoplayBot: a greedy player for headless runs and benchmarks.
//
// Each turn it taps one spring that can be tapped (shown, released by its spawner, not covered, not already
// sent to the row): one whose colour already waits in the holder row, the most of that colour first, else
// any. A new colour is only started when three places are free, or after a few turns without a better move,
// and not while a spawner is still drawing a spring in (it may bring a waiting colour). It taps through the
// runner, so the tap takes the real pointer path (camera pick, tap target).
#pragma once

#include <string>

namespace engine {
class GameObject;
class HeadlessRunner;
class World;
}

namespace content {

class AutoplayBot {
public:
    explicit AutoplayBot(engine::HeadlessRunner& runner)
        : m_runner(runner)
    {
    }

    // The tap target the bot would press now, or nullptr when it would wait.
    engine::GameObject* chooseTarget();
    // A tap that brings no merge nearer (a spring of a colour the row holds fewer than two of), for a run that
    // fills the row to lose by it; nullptr when there is none or the row is full.
    engine::GameObject* chooseSpoiler();
    // Taps the chosen target; false when there was none or a finger could not reach it.
    bool act();
    int taps() const { return m_taps; }

private:
    engine::HeadlessRunner& m_runner;
    int m_taps { 0 };
    int m_patience { 0 };
};

}
