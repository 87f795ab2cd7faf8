/*
 * Assembles the parts of the coin reward and the energy gain, and links them with engine::set. The
 * spawner gets the coin template, a burst centre and the collector as its target; the collector is
 * a trigger box that looks for the tag "Coin" and holds the MoneySystem to credit. Since
 * buildCoinSpawner takes the collector's object, the collector is built first. The two templates
 * are a name with a function that fills in a given root, so nothing of theirs exists in the scene
 * until a copy is made.
 */
#include "RewardFlyIn.h"

#include "game/economy/DestroyCoinsCollided.h"
#include "game/economy/EnergySystem.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"
#include "game/springs/SamePosition.h"

#include "engine/ParticleEffect.h"
#include "engine/Animation.h"
#include "engine/Collider.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace content {

namespace {

// One coin material per World, shared by its coins; a World never draws with another's.
struct CoinMaterial {
    engine::MaterialRef material = engine::makeMaterial("Coin", { 1.0f, 0.78f, 0.2f, 1 });
};

// Asks the world for the material rather than keeping it in a static, which would hand one world's
// material to another.
engine::MaterialRef coinMaterial(engine::World& world)
{
    return world.instances().service<CoinMaterial>().material;
}

// The name is the key: an object already in the world comes back as it is, with its components and
// place, and otherwise a new one is made. Callers must therefore set whatever they rely on, as
// buildCoinSpawner does with the position.
engine::GameObject& ensureObject(engine::World& world, const char* name)
{
    if (engine::GameObject* found = world.find(name))
        return *found;
    return world.createObject(name);
}

}

// The function captures nothing and reaches the world through the root it is given, so the
// template can be stored freely. The root carries the tag, layer and collider; the drawing and the
// trail are children.
engine::Template makeCoinTemplate()
{
    return { "WinCoin", [](engine::GameObject& root) {
                // Must stay equal to the tag given to the collector in buildCoinCollector, or
                // coins arrive without being counted.
                root.setTag("Coin");
                root.setLayer(engine::Layers::IgnoreRaycast);
                // The collider is on the root, outside the scale of "Face", so it stays a full 0.6
                // cube although the coin is drawn flattened to 0.12.
                root.addComponent<engine::BoxCollider>().setSize({ 0.6f, 0.6f, 0.6f });
                auto& face = root.world().createObject("Face", root);
                face.transform().setLocalScale({ 0.6f, 0.12f, 0.6f });
                face.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Cylinder), coinMaterial(root.world()));
                // A short golden trail, shed in game time as the coin flies to the counter.
                auto& trail = root.world().createObject("Trail", root).addComponent<engine::ParticleEffect>();
                // With the lifetime of 0.28 this keeps about 45 * 0.28, or 13, particles alive per
                // coin; raising either one adds to the cost of every coin in a burst.
                trail.rate = 45;
                trail.speed = 0.25f;
                trail.gravity = glm::vec3(0);
                trail.lifetime = 0.28f;
                trail.size = 0.22f;
                trail.color = { 1, 0.86f, 0.35f, 0.8f };
            } };
}

DestroyCoinsCollided& buildCoinCollector(engine::World& world, const glm::vec3& where, MoneySystem& money)
{
    auto& object = world.createObject("CoinCollector");
    object.setLayer(engine::Layers::IgnoreRaycast);
    object.transform().setPosition(where);
    auto& volume = object.addComponent<engine::BoxCollider>();
    // As a trigger the box reports the coins that enter it without blocking them.
    volume.setTrigger(true);
    volume.setSize({ 1.2f, 1.2f, 1.2f });
    auto& collector = object.addComponent<DestroyCoinsCollided>();
    // Arrived coins disappear into the counter and count once each.
    engine::set(collector, &DestroyCoinsCollided::thistag, "Coin");
    engine::set(collector, &DestroyCoinsCollided::moneySystem, money);
    return collector;
}

MoneySpawner& buildCoinSpawner(engine::World& world, engine::GameObject& panel, engine::GameObject& collector)
{
    ensureObject(world, "AllFlyingObjs");
    auto& centre = ensureObject(world, "CoinBurstCentre");
    // Set even when the object was already there, so a reused centre is moved to this point as
    // well.
    centre.transform().setPosition(kCoinBurstCentre);
    auto& object = world.createObject("CoinSpawner", panel);
    auto& spawner = object.addComponent<MoneySpawner>();
    engine::set(spawner, &MoneySpawner::coinTemplate, makeCoinTemplate());
    engine::set(spawner, &MoneySpawner::coinSize, 0.6f);
    engine::set(spawner, &MoneySpawner::minDistance, 1.0f);
    engine::set(spawner, &MoneySpawner::maxDistance, 3.5f);
    engine::set(spawner, &MoneySpawner::mainObject, centre);
    engine::set(spawner, &MoneySpawner::target, collector);
    return spawner;
}

// The root pops by scale while its child "HowMuch" does the rising. Keeping the movement on the
// child leaves the root's own position free for SamePosition.
engine::Template makeEnergyPopupTemplate()
{
    return { "PlusEnergy", [](engine::GameObject& root) {
                auto& rect = root.addComponent<engine::UiRect>();
                rect.size = { 220, 90 };
                root.addComponent<SamePosition>();
                auto& label = root.world().createObject("HowMuch", root);
                label.addComponent<engine::UiRect>().fillParent();
                auto& text = label.addComponent<engine::UiText>();
                text.fontSize = 64;
                text.color = { 0.55f, 0.85f, 1.0f, 1 };
                auto& animation = root.addComponent<engine::Animation>();
                // An empty path means the root, and "HowMuch" must match the child's name above.
                // The root grows from 0.6 to 1.1 at 0.2 and settles at 1 by 0.4; the label climbs
                // 120 until 0.8, so it is still rising after the pop has ended.
                animation.addClip({ "Rise",
                    { { "", engine::AnimatedProperty::Scale, { { 0.0f, { 0.6f, 0.6f, 1, 0 } }, { 0.2f, { 1.1f, 1.1f, 1, 0 } }, { 0.4f, { 1, 1, 1, 0 } } } },
                        { "HowMuch", engine::AnimatedProperty::Position, { { 0.0f, { 0, 0, 0, 0 } }, { 0.8f, { 0, 120, 0, 0 } } } } } });
            } };
}

EnergySystem& buildEnergySystem(engine::World& world, engine::GameObject& canvas, engine::GameObject* gemsPanel,
    engine::GameObject* heartsPanel)
{
    auto& place = world.createObject("PlaceForGems", canvas);
    place.addComponent<engine::UiRect>().fillParent();
    // An existing "GemsSystem" is reused, but the component is added on each call, so call this
    // once per scene.
    auto& energy = ensureObject(world, "GemsSystem").addComponent<EnergySystem>();
    engine::set(energy, &EnergySystem::plusEnergy, makeEnergyPopupTemplate());
    // Both panels are passed on as pointers, null included, for scenes without those offers.
    engine::set(energy, &EnergySystem::GemsPanel, gemsPanel);
    engine::set(energy, &EnergySystem::HeartsPanel, heartsPanel);
    return energy;
}

}
