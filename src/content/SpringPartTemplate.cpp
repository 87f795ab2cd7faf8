#include "SpringTemplate.h"

#include "LooksCatalog.h"
#include "Theme.h"

#include "game/springs/TapThis.h"
#include "game/springs/WhichOne.h"
#include "game/state/StoredKeys.h"

#include "engine/Collider.h"
#include "engine/KeyValueStore.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <string>

namespace content {

namespace {

// The tap target is drawn ten times the size its collider is written in, turned so that the thin side of
// the collider runs along the chain (the part's local y, which the span fitting thickens).
constexpr float kTapTargetScale = 10.0f;
// Only the skin in use ("CoilixSkin") is built: every other slot of the selector stays empty, so a spring
// of 50 parts carries 50 skin objects rather than 450. A scene is rebuilt whenever the choice can change.
void addSkins(engine::GameObject& selectorObject, WhichOne& selector)
{
    engine::World& world = selectorObject.world();
    int inUse = world.store().getInt(keys::CoilixSkin, 0);
    // A skin number the shop never stores (a damaged save) wears the first skin, as the selector shows it.
    if (inUse < 0 || inUse >= kSkinCount)
        inUse = 0;
    std::vector<engine::Ref<engine::GameObject>> skins(kSkinCount);
    auto& skin = world.createObject("Skin" + std::to_string(inUse), selectorObject);
    skin.transform().setLocalRotation(engine::eulerDegrees(-90, 0, 0));
    addSkinPieces(skin, inUse);
    skin.setActive(false);
    skins[static_cast<std::size_t>(inUse)] = skin;
    engine::set(selector, &WhichOne::skins, std::move(skins));
}

void buildPart(engine::GameObject& part)
{
    engine::World& world = part.world();
    auto& target = world.createObject("spring", part);
    target.setTag("check");
    target.setLayer(engine::Layers::Default);
    target.transform().setLocalRotation(engine::eulerDegrees(90, 0, 0));
    target.transform().setLocalScale(glm::vec3(kTapTargetScale));
    target.addComponent<engine::BoxCollider>();
    target.addComponent<TapThis>();

    auto& selectorObject = world.createObject("WhichOne", target);
    selectorObject.transform().setLocalScale(glm::vec3(1.0f / kTapTargetScale));
    auto& selector = selectorObject.addComponent<WhichOne>();
    addSkins(selectorObject, selector);
}

}

engine::Template makeSpringPartTemplate()
{
    return { "springPart", [](engine::GameObject& part) { buildPart(part); } };
}

}
