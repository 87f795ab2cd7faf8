// SpringTestBoard: the gameplay scene's board (the holder row over its markers, the punch slot, the level
// arbiter and timer, the named sounds and the camera), built by the scene's own board step, with helpers to
// put springs on it.
//
// Built inside World::build, as the scene builder does. Springs come from the real spring template, through
// spawners or placed by hand.
#pragma once

#include "content/GameBoard.h"
#include "game/springs/ColorOption.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Result.h"
#include "engine/World.h"

#include <glm/vec3.hpp>
#include <vector>

class GameManager;
class Slot;
class SlotControl;
class SlotManager;
class SpawnSpring;
class SpringController;
class TimerSystem;

namespace testing_support {

class SpringTestBoard {
public:
    static constexpr float kRowZ = content::kRowZ;

    explicit SpringTestBoard(engine::World& world);
    // The board of a gameplay scene already built (content::findBoard).
    SpringTestBoard(engine::World& world, content::Board built);

    static glm::vec3 markerPoint(int number) { return content::rowMarkerPoint(number); }
    Slot& slot(int number) const;
    engine::GameObject& slotObject(int number) const;

    // A spawner with the real spring template, built inside World::build.
    SpawnSpring& addSpawner(const glm::vec3& position, const glm::vec3& restPoint, const std::vector<ColorOption>& colors);
    // A spring of one colour lying on the field from `rear` to `front`, as a spawner would leave it once
    // released (painted, tappable), built inside World::build. Its parts exist after the first frame.
    SpringController& addSpring(ColorOption color, const glm::vec3& rear, const glm::vec3& front);

    // Taps the spring where a finger would: at the first of its tap targets (highest first) whose screen
    // point the pick resolves to one of this spring's own parts. The error names why none could be.
    static engine::Result<void> tap(engine::HeadlessRunner& runner, SpringController& spring);

    engine::World& world;
    content::Board board;
    engine::Ref<engine::GameObject> punchPosition;
    engine::Ref<GameManager> gameManager;
    engine::Ref<SlotManager> slotManager;
    engine::Ref<SlotControl> slotControl;
    engine::Ref<TimerSystem> timer;
    engine::Ref<engine::AudioSource> cantSound;
    engine::Ref<engine::AudioSource> punchSound;
    engine::Ref<engine::AudioSource> punchSound2;
    engine::Ref<engine::AudioSource> bounceSound;

private:
    int m_spawners { 0 };
};

}
