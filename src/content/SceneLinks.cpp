/*
 * Gathers the required links as small tests while a scene is built, runs them at the end and turns
 * failures into log lines and an error screen. The calls have an order: rootsOf() before the
 * builder makes anything, then the builder with its require() calls, then finishScene() with both
 * results.
 */
#include "SceneLinks.h"

#include "UiBuild.h"

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace content {

// The names are copied now, so the message does not depend on the owner later; only the test
// itself waits for check().
void SceneLinks::add(const engine::Component& owner, const char* field, std::function<bool()> isSet)
{
    Link link;
    link.owner = const_cast<engine::Component*>(&owner);
    link.object = owner.gameObject().name();
    link.component = owner.typeName();
    link.field = field;
    link.isSet = std::move(isSet);
    m_links.push_back(std::move(link));
}

engine::Result<void> SceneLinks::check() const
{
    std::string errors;
    // The owner is tested first because isSet reads a field inside it, which must not be touched
    // once the component is gone.
    for (const Link& link : m_links) {
        // A component the build itself removed again needs none of its links.
        if (!link.owner || link.isSet())
            continue;
        if (!errors.empty())
            errors += '\n';
        errors += "Scene \"" + m_scene + "\": object \"" + link.object + "\" (" + link.component + ") has no \"" + link.field + "\" set";
    }
    if (!errors.empty())
        return engine::Error { errors };
    return {};
}

std::unordered_set<engine::GameObject*> rootsOf(const engine::World& world)
{
    return { world.roots().begin(), world.roots().end() };
}

engine::Result<void> finishScene(engine::World& world, const SceneLinks& links, const std::unordered_set<engine::GameObject*>& before)
{
    engine::Result<void> checked = links.check();
    if (checked)
        return checked;
    // With a single error there is no newline, find() gives npos and substr() takes the whole
    // text.
    std::string first = checked.error().substr(0, checked.error().find('\n'));
    std::size_t start = 0;
    const std::string& all = checked.error();
    // For "a\nb" this logs "a", moves start to 2, finds no further newline, logs "b" and stops.
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        engine::Log::error(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The roots are collected first, so the World's list is not being walked while objects are
    // switched off. The error camera and canvas are made afterwards and stay active.
    std::vector<engine::GameObject*> made;
    for (engine::GameObject* root : world.roots())
        if (!before.contains(root))
            made.push_back(root);
    for (engine::GameObject* root : made)
        root->setActive(false);
    auto& camera = world.createObject("SceneErrorCamera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    auto& canvas = world.createObject("SceneError");
    canvas.addComponent<engine::Canvas>();
    addText(world, "SceneErrorText", canvas, first, 40);
    return checked;
}

}
