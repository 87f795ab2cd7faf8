#include "SpringTestBoard.h"

#include "content/SpringTemplate.h"

#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/level/TimerSystem.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/MathUtil.h"

#include <cmath>

#include <string>

namespace testing_support {

SpringTestBoard::SpringTestBoard(engine::World& w, SpringTestBoardOptions options)
    : world(w)
{
    auto& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({ 0, 14, -14 });
    cameraObject.transform().lookAt({ 0, 0, -2 });
    cameraObject.addComponent<engine::Camera>();

    GameManager* manager = nullptr;
    if (options.level) {
        auto& managerObject = world.createObject("GameManager");
        manager = &managerObject.addComponent<GameManager>();
        slotManager = managerObject.addComponent<SlotManager>();
        manager->slotManager = slotManager;
        gameManager = manager;
        auto& timerObject = world.createObject("Timer");
        timer = timerObject.addComponent<TimerSystem>();
        timer->gameManager = gameManager;
        manager->timerSystem = timer;
    }

    auto& arena = world.createObject("PartOfArena");
    slotControl = arena.addComponent<SlotControl>();
    for (int k = 1; k <= options.slots; ++k) {
        auto& marker = world.createObject("Pos" + std::to_string(k));
        marker.transform().setPosition(markerPoint(k));
        auto& slotObj = world.createObject("MainPosition" + std::to_string(k));
        slotObj.transform().setPosition(markerPoint(k));
        auto& slot = slotObj.addComponent<Slot>();
        slot.gameManager = gameManager;
        slotControl->slots.emplace_back(slot);
        slotControl->positions.emplace_back(marker);
        slotObjects.emplace_back(slotObj);
        if (slotManager)
            slotManager->slotObjects.emplace_back(slotObj);
    }

    auto& punch = world.createObject("PunchPosition");
    punch.transform().setPosition({ 6, 0, -5.5f });
    auto& punchSlot = punch.addComponent<Slot>();
    punchSlot.Punch = true;
    punchSlot.gameManager = gameManager;
    auto& punchVolume = punch.addComponent<engine::BoxCollider>();
    punchVolume.setTrigger(true);
    punchVolume.setSize({ 1.5f, 1.5f, 1.5f });
    punchPosition = punch;

    cantSound = sound("CantSoundFX");
    punchSound = sound("PunchSoundFx");
    punchSound2 = sound("PunchSoundFx2");
    bounceSound = sound("BouncySoundFX");
}

engine::AudioSource& SpringTestBoard::sound(const char* name)
{
    return world.createObject(name).addComponent<engine::AudioSource>();
}

Slot& SpringTestBoard::slot(int number) const
{
    return *slotObject(number).getComponent<Slot>();
}

engine::GameObject& SpringTestBoard::slotObject(int number) const
{
    return *slotObjects.at(static_cast<std::size_t>(number - 1));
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
