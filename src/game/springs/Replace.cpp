#include "game/springs/Replace.h"

#include "game/springs/MovingSpringNice.h"

#include "engine/GameObject.h"

void Replace::onTriggerEnter(engine::Collider& other)
{
    engine::GameObject& end = other.gameObject();
    glm::vec3 point = transform().position() + glm::vec3(x, y, z);
    if (end.compareTag("Spring")) {
        // A held spring that has slid back: this point becomes where it slides back to next time.
        auto* held = end.getComponent<MovingSpringNice>();
        if (held && held->animPlayed) {
            end.transform().setPosition(point);
            held->startPosition = point;
        }
    } else if (end.compareTag("Spring_1")) {
        end.transform().setPosition(point);
    }
}
