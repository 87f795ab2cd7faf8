// SceneLinks: the check, when a scene's build ends, that every component it made has what its table requires.
//
// Each component lists its links and settings in a links() table (engine/Links.h), each row required or
// optional. A builder makes `SceneLinks links(world, "MainMenu")` before its first step (it remembers the
// roots there already: objects kept from an earlier scene are not this scene's) and calls
// `finishScene(links)` after its last, so a link given by a later step counts. The check walks every object
// the build made, inactive ones included, and every component there with a table; a required row not
// satisfied is an error naming the scene, the object, the component and the row's name. On an error the
// scene's objects never wake up and the screen says what is wrong, instead of a component that silently
// skips its work.
//
// Limits: objects the build made under a root kept from an earlier scene are not walked; components made
// after the build (templates copied during play) are not checked.
#pragma once

#include "engine/GameObject.h"
#include "engine/Result.h"

#include <string>
#include <unordered_set>

namespace engine {
class World;
}

namespace content {

class SceneLinks {
public:
    SceneLinks(engine::World& world, std::string scene);

    const std::string& scene() const { return m_scene; }
    engine::World& world() const { return m_world; }

    // One line per missing row, in scene order, then table order:
    // Scene "MainGamePlay": object "Timer" (TimerSystem) has no "gameManager" set.
    engine::Result<void> check() const;

private:
    friend engine::Result<void> finishScene(const SceneLinks& links);
    bool madeHere(const engine::GameObject& root) const { return !m_before.contains(&root); }

    engine::World& m_world;
    std::string m_scene;
    std::unordered_set<const engine::GameObject*> m_before;
};

// Checks the links; when one is missing, logs each as an error, deactivates the roots the build made (nothing
// of the broken scene wakes up) and shows the first error on an otherwise empty screen.
engine::Result<void> finishScene(const SceneLinks& links);

}
