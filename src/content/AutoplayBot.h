// AutoplayBot: a greedy player for headless runs and benchmarks.
//
// Each turn it taps one spring that can be tapped (shown, released by its spawner, not covered, not already
// sent to the row): one whose colour already waits in the holder row, the most of that colour first, else
// any. It taps through the runner, so the tap takes the real pointer path (camera pick, tap target). It waits
// while the row is full or a tap's spring has not yet claimed its slot.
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
    engine::GameObject* chooseTarget() const;
    // Taps the chosen target; false when there was none.
    bool act();
    int taps() const { return m_taps; }

private:
    engine::HeadlessRunner& m_runner;
    int m_taps { 0 };
};

}
