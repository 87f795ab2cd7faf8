#include "SpringTestBoard.h"

#include "content/SpringTemplate.h"

#include "game/row/Slot.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"

#include "engine/MathUtil.h"

#include <cmath>
#include <string>

namespace testing_support {

namespace {

engine::AudioSource* sound(engine::World& world, const char* name)
{
    engine::GameObject* object = world.find(name);
    return object ? object->getComponent<engine::AudioSource>() : nullptr;
}

}

SpringTestBoard::SpringTestBoard(engine::World& w)
    : world(w)
    , board(content::buildBoard(w))
{
    punchPosition = board.punch ? &board.punch->gameObject() : nullptr;
    gameManager = board.gameManager;
    slotManager = board.slotManager;
    slotControl = board.slotControl;
    timer = board.timer;
    cantSound = sound(world, "CantSoundFX");
    punchSound = sound(world, "PunchSoundFx");
    punchSound2 = sound(world, "PunchSoundFx2");
    bounceSound = sound(world, "BouncySoundFX");
}

Slot& SpringTestBoard::slot(int number) const
{
    return *board.slots.at(static_cast<std::size_t>(number - 1));
}

engine::GameObject& SpringTestBoard::slotObject(int number) const
{
    return slot(number).gameObject();
}

SpawnSpring& SpringTestBoard::addSpawner(const glm::vec3& position, const glm::vec3& restPoint, const std::vector<ColorOption>& colors)
{
    content::SpawnerSettings settings;
    settings.position = position;
    settings.restPoint = restPoint;
    settings.colors = colors;
    glm::vec3 facing = restPoint - position;
    settings.yaw = glm::degrees(std::atan2(facing.x, facing.z));
    return *content::buildSpawner(world, settings, ++m_spawners).getComponent<SpawnSpring>();
}

SpringController& SpringTestBoard::addSpring(ColorOption color, const glm::vec3& rear, const glm::vec3& front)
{
    static const engine::Template spring = content::makeSpringTemplate();
    glm::vec3 facing = front - rear;
    float yaw = glm::degrees(std::atan2(facing.x, facing.z));
    engine::GameObject& root = world.instantiate(spring, rear, engine::eulerDegrees(0, yaw, 0));
    root.transform().find("B")->setPosition(front);
    auto* springColor = root.transform().find("B")->gameObject().getComponent<SpringColor>();
    springColor->colorName = std::string(colorName(color));
    return *root.getComponent<SpringController>();
}

}
