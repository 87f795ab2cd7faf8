// SpringTestBoard: the least of a level that springs need: a row of holder slots over their markers, the
// punch slot, the level arbiter and timer, the named sounds and a camera over the board.
//
// Built inside World::build, as a scene builder would. Slots stand on the markers the board uses (x from -3.0
// in steps of 1.2, z = -5.5). Springs come from the real spring template, through spawners or placed by hand.
#pragma once

#include "game/springs/ColorOption.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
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

struct SpringTestBoardOptions {
    int slots { 6 };
    // Without the level objects ("Timer", "GameManager") taps are not gated, as in a menu.
    bool level { true };
};

class SpringTestBoard {
public:
    static constexpr float kMarkerSpacing = 1.2f;
    static constexpr float kRowZ = -5.5f;

    explicit SpringTestBoard(engine::World& world, SpringTestBoardOptions options = {});

    static glm::vec3 markerPoint(int number) { return { -3.0f + kMarkerSpacing * static_cast<float>(number - 1), 0, kRowZ }; }
    Slot& slot(int number) const;
    engine::GameObject& slotObject(int number) const;

    // A spawner with the real spring template, built inside World::build.
    SpawnSpring& addSpawner(const glm::vec3& position, const glm::vec3& restPoint, const std::vector<ColorOption>& colors);
    // A spring of one colour lying on the field from `rear` to `front`, as a spawner would leave it once
    // released (painted, tappable), built inside World::build. Its parts exist after the first frame.
    SpringController& addSpring(ColorOption color, const glm::vec3& rear, const glm::vec3& front);

    engine::World& world;
    std::vector<engine::Ref<engine::GameObject>> slotObjects;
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
    engine::AudioSource& sound(const char* name);
    int m_spawners { 0 };
};

}
