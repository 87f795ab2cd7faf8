#include "game/springs/SkinShade.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

float SkinShade::shadeAt(int index, int count) const
{
    if (rampFrom > 0 && rampTo > 0) {
        float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
        return rampFrom + (rampTo - rampFrom) * t;
    }
    if (cycle->empty() || index < 0)
        return 1;
    return (*cycle)[static_cast<std::size_t>(index) % cycle->size()];
}

engine::MaterialRef SkinShade::paint(const engine::MaterialRef& colour, int index, int count) const
{
    if (fixedMaterial)
        return nullptr;
    return shaded(colour, shadeAt(index, count));
}

namespace {

// A colour by what it is, not by where it lives: scenes make their colours afresh at each build (the shop's
// showcase colours), so a key by address would grow the cache at every build and, once an old colour's
// address is reused, hand out the shade of a colour that is gone.
using ShadeKey = std::tuple<std::string, float, float, float, float, bool, float, bool, bool, int>;

std::map<ShadeKey, engine::MaterialRef>& shadeCache()
{
    static std::map<ShadeKey, engine::MaterialRef> cache;
    return cache;
}

// Shared by every World in the process, some of which build on other threads (a level's proof).
std::mutex& shadeCacheLock()
{
    static std::mutex lock;
    return lock;
}

}

engine::MaterialRef SkinShade::shaded(const engine::MaterialRef& colour, float shade)
{
    if (!colour || std::abs(shade - 1.0f) < 0.01f)
        return colour;
    // Shades are few and fixed per skin, so the cache stays small; quantised so float noise cannot grow it.
    const int step = static_cast<int>(std::lround(shade * 100));
    const glm::vec4 c = colour->color;
    ShadeKey key { colour->name, c.r, c.g, c.b, c.a, colour->lit, colour->gloss, colour->castsShadow, colour->receivesShadow, step };
    std::lock_guard hold(shadeCacheLock());
    auto& cache = shadeCache();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    const float s = static_cast<float>(step) / 100.0f;
    const glm::vec3 rgb = s <= 1 ? glm::vec3(c) * s : glm::mix(glm::vec3(c), glm::vec3(1), std::min(s - 1.0f, 1.0f));
    // A shade of the colour is the same material otherwise: its gloss and shadows stay.
    auto made = std::make_shared<engine::Material>(*colour);
    made->name = colour->name + "@" + std::to_string(step);
    made->color = glm::vec4(rgb, c.a);
    cache.emplace(std::move(key), made);
    return made;
}

std::size_t SkinShade::cachedShades()
{
    std::lock_guard hold(shadeCacheLock());
    return shadeCache().size();
}
