// CertificateBot: plays a level by its certificate, tapping each listed spawner's shown spring in turn
// through the real pointer path (a screen point the camera's pick resolves to one of that spring's tap
// targets), as a careful player would.
//
// Before each tap it waits for the board to come to rest — no spring flying or being drawn in, no merge
// under way or about to start, no spawner about to bring out its next spring — which is the moment the
// solver's model describes. It gives up (Stuck) when the spring it should tap stays out of reach or a tap
// is refused; the reason names the tap and the spawner.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class HeadlessRunner;
class World;
}

class SpawnSpring;

namespace levels {

enum class BotStep { Waiting, Tapped, Finished, Stuck };

class CertificateBot {
public:
    // `certificate`: 0-based spawner indices ("SpringSpawner<index + 1>") in tap order.
    CertificateBot(engine::HeadlessRunner& runner, std::vector<int> certificate);

    // One frame's decision; call after each stepped frame. A tap steps two frames itself (press, release).
    BotStep act();
    int taps() const { return static_cast<int>(m_next); }
    const std::string& problem() const { return m_problem; }

    // The board is at rest (see the header comment).
    static bool boardAtRest(engine::World& world);
    // A screen point whose pick lands on a tap target of this spring, if there is one.
    static bool findTapPoint(engine::World& world, engine::GameObject& springRoot, float& x, float& y);

private:
    BotStep stuck(std::string problem);
    SpawnSpring* spawner(int index) const;

    engine::HeadlessRunner& m_runner;
    std::vector<int> m_certificate;
    std::size_t m_next { 0 };
    int m_framesSinceTap { 0 };
    int m_framesWaitingForTarget { 0 };
    int m_framesRestless { 0 };
    std::string m_problem;
};

}
