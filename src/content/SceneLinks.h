// SceneLinks: the links between components that a scene must set, checked once the scene is built.
//
// A builder names each required link as it wires the component (`require(owner, "timerSystem",
// manager.timerSystem)`); `check()` reads them all at the end, when every step has run, so a link set by a
// later step counts. A missing link is an error naming the scene, the object and the field, instead of a
// component that silently skips its work. `finishScene` is what the registered builders call: on a missing
// link the scene's objects never wake up and the screen says what is wrong.
#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Result.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class Component;
class World;
}

namespace content {

class SceneLinks {
public:
    explicit SceneLinks(std::string scene)
        : m_scene(std::move(scene))
    {
    }

    const std::string& scene() const { return m_scene; }

    // `field` is the component's field, written as in the component ("timerSystem").
    template<class T>
    void require(const engine::Component& owner, const char* field, const engine::Ref<T>& link)
    {
        add(owner, field, [&link] { return static_cast<bool>(link); });
    }
    // Every entry of a list must be set, and the list must not be empty.
    template<class T>
    void requireAll(const engine::Component& owner, const char* field, const std::vector<engine::Ref<T>>& links)
    {
        add(owner, field, [&links] {
            if (links.empty())
                return false;
            for (const auto& link : links)
                if (!link)
                    return false;
            return true;
        });
    }

    // One line per missing link: Scene "MainGamePlay": object "Timer" (TimerSystem) has no "gameManager" set.
    engine::Result<void> check() const;

private:
    struct Link {
        engine::Ref<engine::Component> owner;
        std::string object;
        std::string component;
        std::string field;
        std::function<bool()> isSet;
    };
    void add(const engine::Component& owner, const char* field, std::function<bool()> isSet);

    std::string m_scene;
    std::vector<Link> m_links;
};

// The roots present before a scene's builder ran, so that `finishScene` knows which objects are the scene's.
std::unordered_set<engine::GameObject*> rootsOf(const engine::World& world);

// Checks the links; when one is missing, logs each as an error, deactivates the roots made since `before`
// (nothing of the broken scene wakes up) and shows the first error on an otherwise empty screen.
engine::Result<void> finishScene(engine::World& world, const SceneLinks& links, const std::unordered_set<engine::GameObject*>& before);

}
