// PacedPlay: taps on springs as a player makes them, at a player's pace, in the running gameplay scene.
//
// Spawners are named by number as the level files and their certificates number them: spawner N is the
// scene object "SpringSpawner<N>", 1-based. What a spawner shows is the spring on its spot, if any; a tap on
// it goes through the UI and the camera pick like any finger's (HeadlessRunner::tapObject), so a spring under
// a panel or off screen cannot be tapped here either. A tap has landed when the game took it: the spring
// set off for the row (or the punch), or waits for a place in the row.
//
// PacedOrder plays an order of such taps frame by frame, at the runner's fixed frame length: each tap comes
// `every` seconds after the one before, or later when the spring it asks for is not there to be tapped yet
// (still being drawn onto its spot, covered by a spring that is about to leave, its spawner waiting for its
// spot to clear), as a player waits for it; after `patience` seconds of that the order fails, naming the tap
// and why. Taps are never made faster than the game's frames allow: a tap is a press in one frame and the
// release in the next.
//
// Nothing here decides what to tap: the caller gives the order (a certificate, a simulated player's
// choices). The spring-accounting check (SpringAccounting.h) watches such runs.
#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HeadlessRunner;
class World;
}

namespace play {

enum class SpawnerState {
    // Shows a spring that a finger may tap now.
    Ready,
    // No object "SpringSpawner<N>" in the scene.
    Missing,
    // Holds no spring any more.
    Empty,
    // Its spring is still being drawn onto the spot, or the next one has not come out yet.
    Arriving,
    // Another spring lies over the one it shows.
    Covered,
    // The spring it shows was tapped already and waits for a place in the row.
    Tapped,
};

struct SpawnerView {
    int number { 0 };
    SpawnerState state { SpawnerState::Missing };
    // The root of the spring on the spot, when it shows one.
    engine::GameObject* spring { nullptr };
    std::string colour;
    // "spawner 3 is still drawing its spring in", for messages; empty when Ready.
    std::string why() const;
};

// What spawner `number` shows now.
SpawnerView viewSpawner(engine::World& world, int number);
// The spawners whose spring a finger may tap now (Ready), by number, lowest first: what a player sees.
std::vector<int> readySpawners(engine::World& world);

struct TapMade {
    std::uint64_t frame { 0 };
    int spawner { 0 };
    std::string colour;
    // The spring waits for a place in the row (every slot was claimed, a merge about to free one).
    bool waits { false };
};

// Taps the spring spawner `number` shows now and steps the two frames of the tap. An error says why the tap
// could not be made (nothing to tap, something on top) or did not land (the row is full, the time is up).
engine::Result<TapMade> tapSpawner(engine::HeadlessRunner& runner, int number);

struct PaceOptions {
    // Seconds from one tap to the next.
    double every { 0.8 };
    // How long a tap may wait for its spring before the order fails.
    double patience { 5.0 };
};

enum class PaceStep { Waiting, Tapped, Finished, Failed };

class PacedOrder {
public:
    // `order`: spawner numbers (1-based) in tap order.
    PacedOrder(engine::HeadlessRunner& runner, std::vector<int> order, PaceOptions options = {});

    // Steps one frame, or the two frames of the tap that is due. Finished once every tap has landed.
    PaceStep step();
    // Steps until the order has finished or failed, at most `maxFrames` frames; the last step's result.
    PaceStep run(int maxFrames);

    bool finished() const { return m_next >= m_order.size(); }
    bool failed() const { return !m_problem.empty(); }
    // "tap 4 (spawner 2): spawner 2 is still drawing its spring in after 5 s".
    const std::string& problem() const { return m_problem; }
    // The taps made so far, in order.
    const std::vector<TapMade>& taps() const { return m_taps; }
    // When the order failed waiting for its spring: what the spawner showed then (Ready when the tap itself
    // failed).
    SpawnerState failedWaitingFor() const { return m_waitedFor; }

private:
    PaceStep fail(std::string problem);

    engine::HeadlessRunner& m_runner;
    std::vector<int> m_order;
    int m_everyFrames;
    int m_patienceFrames;
    std::size_t m_next { 0 };
    int m_framesSinceTap;
    int m_framesWaited { 0 };
    std::vector<TapMade> m_taps;
    std::string m_problem;
    SpawnerState m_waitedFor { SpawnerState::Ready };
};

// The colours of the springs that hold a slot of the row (on their way, landed or merging), in slot order.
std::vector<std::string> rowColours(engine::World& world);
// Nothing is on its way in the row: every spring that holds a slot has landed, none merges or waits for a
// place, and no three of a colour stand there unmerged.
bool rowSettled(engine::World& world);

}
