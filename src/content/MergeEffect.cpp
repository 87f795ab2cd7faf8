#include "MergeEffect.h"

#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"

namespace content {

engine::Template makeMergeEffectTemplate()
{
    return { "MergeEffect", [](engine::GameObject& root) {
                auto& effect = root.addComponent<engine::ParticleEffect>();
                effect.playOnAwake = true;
                effect.count = 30;
                effect.color = { 1, 0.95f, 0.5f, 1 };
            } };
}

}
