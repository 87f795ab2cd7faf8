/*
 * Describes the burst as a template whose function builds thirty particles on the new object and a
 * flash on a child, both starting by themselves.
 */
#include "MergeEffect.h"

#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"

namespace content {

engine::Template makeMergeEffectTemplate()
{
    return { "MergeEffect", [](engine::GameObject& root) {
                auto& effect = root.addComponent<engine::ParticleEffect>();
                effect.playOnAwake = true;
                effect.count = 30;
                effect.color = { 1, 0.95f, 0.5f, 1 };
                // The flash: one large still particle, white fading to nothing within a sixth of a second.
                auto& flash = root.world().createObject("Flash", root).addComponent<engine::ParticleEffect>();
                flash.playOnAwake = true;
                flash.count = 1;
                // Zero speed and zero gravity together hold the particle in place for its 0.16
                // seconds; with either one changed it would drift.
                flash.speed = 0;
                flash.gravity = glm::vec3(0);
                flash.size = 2.2f;
                flash.lifetime = 0.16f;
                flash.color = { 1, 1, 0.92f, 0.9f };
            } };
}

}
