#include "game/springs/SkinShade.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

float SkinShade::shadeAt(int index, int count) const
{
    if (rampFrom > 0 && rampTo > 0) {
        float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
        return rampFrom + (rampTo - rampFrom) * t;
    }
    if (cycle.empty() || index < 0)
        return 1;
    return cycle[static_cast<std::size_t>(index) % cycle.size()];
}

engine::MaterialRef SkinShade::paint(const engine::MaterialRef& colour, int index, int count) const
{
    if (fixedMaterial)
        return nullptr;
    return shaded(colour, shadeAt(index, count));
}

engine::MaterialRef SkinShade::shaded(const engine::MaterialRef& colour, float shade)
{
    if (!colour || std::abs(shade - 1.0f) < 0.01f)
        return colour;
    // Shades are few and fixed per skin, so the cache stays small; quantised so float noise cannot grow it.
    static std::map<std::pair<const engine::Material*, int>, engine::MaterialRef> cache;
    int step = static_cast<int>(std::lround(shade * 100));
    auto key = std::make_pair(colour.get(), step);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    glm::vec4 c = colour->color;
    float s = static_cast<float>(step) / 100.0f;
    glm::vec3 rgb = s <= 1 ? glm::vec3(c) * s : glm::mix(glm::vec3(c), glm::vec3(1), std::min(s - 1.0f, 1.0f));
    auto made = engine::makeMaterial(colour->name + "@" + std::to_string(step), glm::vec4(rgb, c.a), colour->lit);
    cache.emplace(key, made);
    return made;
}
