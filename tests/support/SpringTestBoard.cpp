/*
 * Wraps a gameplay board for tests. The constructors copy the board's parts into public references
 * and look the sounds up by object name, so the board's objects must exist first. Spawners and
 * springs are then added turned along the line between two given points. A tap goes from a part's
 * world position through the camera to a screen point, and is sent through the runner once the
 * physics pick and the UI pick agree that the point belongs to the spring.
 */
#include "SpringTestBoard.h"

#include "content/SpringTemplate.h"

#include "game/row/Slot.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/ui/UiInput.h"

#include <algorithm>

#include "engine/MathUtil.h"

#include <cmath>
#include <string>

namespace testing_support {

namespace {

// A missing object gives null instead of failing, so a board that lacks one of the sounds can
// still be wrapped.
engine::AudioSource* sound(engine::World& world, const char* name)
{
    engine::GameObject* object = world.find(name);
    return object ? object->getComponent<engine::AudioSource>() : nullptr;
}

}

SpringTestBoard::SpringTestBoard(engine::World& w)
    : SpringTestBoard(w, content::buildBoard(w))
{
}

SpringTestBoard::SpringTestBoard(engine::World& w, content::Board built)
    : world(w)
    , board(std::move(built))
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
    // Slots are numbered from 1, so slot 1 is index 0. Number 0 wraps to a huge index, which at()
    // rejects by throwing.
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
    // Yaw is measured from +z towards +x: a rest point straight ahead in +z gives 0 degrees, one
    // straight along +x gives 90.
    settings.yaw = glm::degrees(std::atan2(facing.x, facing.z));
    // The count is raised before it is passed, so the first spawner added gets number 1.
    return *content::buildSpawner(world, settings, ++m_spawners).getComponent<SpawnSpring>();
}

SpringController& SpringTestBoard::addSpring(ColorOption color, const glm::vec3& rear, const glm::vec3& front)
{
    // Built on the first call and shared by every later one.
    static const engine::Template spring = content::makeSpringTemplate();
    glm::vec3 facing = front - rear;
    float yaw = glm::degrees(std::atan2(facing.x, facing.z));
    engine::GameObject& root = world.instantiate(spring, rear, engine::eulerDegrees(0, yaw, 0));
    // The root stands at the rear point; moving its child "B" to the front makes the spring span
    // whatever distance the caller gave.
    root.transform().find("B")->setPosition(front);
    auto* springColor = root.transform().find("B")->gameObject().getComponent<SpringColor>();
    springColor->colorName = std::string(colorName(color));
    return *root.getComponent<SpringController>();
}

engine::Result<void> SpringTestBoard::tap(engine::HeadlessRunner& runner, SpringController& spring)
{
    if (!spring.springmesh)
        return engine::Error { "the spring has no body" };
    // Parts that are gone, or have no child named "spring", offer no target and are left out.
    std::vector<engine::GameObject*> targets;
    for (const auto& part : spring.springmesh->springParts)
        if (engine::Transform* target = part ? part->transform().find("spring") : nullptr)
            targets.push_back(&target->gameObject());
    // The sort is stable, so parts at equal height keep their order in springParts and are tried
    // in that order.
    std::stable_sort(targets.begin(), targets.end(), [](engine::GameObject* a, engine::GameObject* b) {
        return a->transform().position().y > b->transform().position().y;
    });
    engine::World& world = runner.world();
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera)
        return engine::Error { "there is no main camera" };
    for (engine::GameObject* target : targets) {
        if (!target->activeInHierarchy())
            continue;
        const glm::vec3 p = camera->worldToScreenPoint(target->transform().position());
        const glm::vec2 screen = world.screenSize();
        // A point at or before the near plane, or off the screen, cannot be tapped, so the next
        // target is tried.
        if (p.z <= camera->nearClip() || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y)
            continue;
        engine::GameObject* hit = world.physics().pick({ p.x, p.y });
        TapThis* part = hit ? hit->getComponent<TapThis>() : nullptr;
        // The pick may land on another spring lying over this one, which does not count. Once it
        // finds this spring the search ends either way: a panel over the point gives an error, not
        // a try at the next target.
        if (part && part->springController.get() == &spring) {
            // The UI is picked first: a panel over the point would take the tap.
            if (engine::GameObject* panel = engine::UiInput(world).pick({ p.x, p.y }))
                return engine::Error { "the UI object \"" + panel->name() + "\" lies over the spring" };
            runner.tapAt({ p.x, p.y });
            return {};
        }
    }
    return engine::Error { "no tap target of the spring is the one the pick finds at its point" };
}

}
