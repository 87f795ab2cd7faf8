#include "SpringTemplate.h"

#include "Theme.h"

#include "game/springs/TapThis.h"
#include "game/springs/WhichOne.h"

#include "engine/Collider.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <string>

namespace content {

namespace {

// The tap target is drawn ten times the size its collider is written in, turned so that the thin side of
// the collider runs along the chain (the part's local y, which the span fitting thickens).
constexpr float kTapTargetScale = 10.0f;
constexpr float kRingOuter = 0.45f;
constexpr float kRingInner = 0.35f;
constexpr float kRingHeight = 0.09f;
// Enough steps round the ring and round its wire that a spring stays a smooth coil at phone sizes, few
// enough that a board of springs stays cheap to draw.
constexpr int kRingSteps = 28;
constexpr int kRingProfileSteps = 6;

struct SkinShape {
    float inner;
    float outer;
    float height;
    float arc;
};
// One ring look per shop skin: plain, broad, thin, open.
constexpr SkinShape kSkins[kSkinCount] {
    { kRingInner, kRingOuter, kRingHeight, 360 },
    { 0.28f, kRingOuter, kRingHeight * 1.4f, 360 },
    { 0.39f, kRingOuter, kRingHeight * 0.8f, 360 },
    { kRingInner, kRingOuter, kRingHeight, 300 },
};

void addSkins(engine::GameObject& selectorObject, WhichOne& selector)
{
    for (int i = 0; i < kSkinCount; ++i) {
        const SkinShape& shape = kSkins[i];
        auto& skin = selectorObject.world().createObject("Skin" + std::to_string(i), selectorObject);
        skin.transform().setLocalRotation(engine::eulerDegrees(-90, 0, 0));
        skin.addComponent<engine::MeshRenderer>(
            engine::makeRingSegment(shape.inner, shape.outer, shape.height, shape.arc, kRingSteps, kRingProfileSteps), neutralMaterial());
        skin.setActive(false);
        selector.skins.emplace_back(skin);
    }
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
