#include "game/springs/Replace.h"

#include "engine/GameObject.h"

void Replace::onTriggerEnter(engine::Collider& other)
{
    engine::GameObject& end = other.gameObject();
    if (end.compareTag("Spring_1"))
        end.transform().setPosition(transform().position() + glm::vec3(x, y, z));
}
