/*
 * Finds required links left unset by a scene's build. The constructor records the roots already
 * present; check() walks the trees of the other roots and joins the findings into one text, a line
 * each. finishScene splits that text for the log and swaps the scene for an error screen, still
 * returning the error to its caller.
 */
#include "SceneLinks.h"

#include "UiBuild.h"

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Links.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace content {

namespace {

// Goes depth first, a parent before its children. The line break is put before each entry but the
// first, so the text never ends in an empty line that finishScene would log.
void checkTree(const engine::GameObject& object, const std::string& scene, std::string& errors)
{
    if (object.isDestroying())
        return;
    for (const auto& component : object.components()) {
        // A component the build itself removed again needs none of its links.
        if (component->isDestroying())
            continue;
        for (std::string_view missing : engine::missingLinks(*component)) {
            if (!errors.empty())
                errors += '\n';
            errors += "Scene \"" + scene + "\": object \"" + object.name() + "\" (" + component->typeName() + ") has no \"" + std::string(missing) + "\" set";
        }
    }
    for (const engine::Transform* child : object.transform().children())
        checkTree(child->gameObject(), scene, errors);
}

}

SceneLinks::SceneLinks(engine::World& world, std::string scene)
    : m_world(world)
    , m_scene(std::move(scene))
    , m_before(world.roots().begin(), world.roots().end())
{
}

engine::Result<void> SceneLinks::check() const
{
    std::string errors;
    for (const engine::GameObject* root : m_world.roots())
        if (madeHere(*root))
            checkTree(*root, m_scene, errors);
    if (!errors.empty())
        return engine::Error { errors };
    return {};
}

engine::Result<void> finishScene(const SceneLinks& links)
{
    engine::Result<void> checked = links.check();
    if (checked)
        return checked;
    engine::World& world = links.world();
    const std::string& all = checked.error();
    // For "a\nb" the first pass logs "a" and moves start to 2; the second finds no break, logs "b"
    // and stops.
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = all.find('\n', start);
        engine::Log::error(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Gathered into a list of its own before anything is switched off, and before the error camera
    // and canvas are made: those would count as made here too and be hidden with the rest.
    std::vector<engine::GameObject*> made;
    for (engine::GameObject* root : world.roots())
        if (links.madeHere(*root))
            made.push_back(root);
    for (engine::GameObject* root : made)
        root->setActive(false);
    auto& camera = world.createObject("SceneErrorCamera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    auto& canvas = world.createObject("SceneError");
    canvas.addComponent<engine::Canvas>();
    addText(world, "SceneErrorText", canvas, all.substr(0, all.find('\n')), 40);
    return checked;
}

}
