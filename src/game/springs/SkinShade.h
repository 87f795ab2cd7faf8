// SkinShade: how one piece of a spring skin takes the spring's colour along the chain.
//
// SpringColor paints every piece of a skin in the colour of its spring; a piece with a SkinShade is painted
// in a shade of that colour picked by the part's place in the chain (stripes: a repeating cycle; gradient:
// a ramp from the first part to the last), or keeps its own material (`fixedMaterial`, e.g. a metal rim).
// A shade below 1 darkens the colour, above 1 mixes it towards white (2 is white).
#pragma once

#include "engine/Component.h"
#include "engine/Material.h"

#include <cstddef>
#include <vector>

class SkinShade final : public engine::Component {
public:
    engine::Setting<std::vector<float>> cycle;
    // With both set, the shade runs from `rampFrom` on the first part to `rampTo` on the last.
    engine::Setting<float> rampFrom;
    engine::Setting<float> rampTo;
    engine::Setting<bool> fixedMaterial;

    static auto links()
    {
        using T = SkinShade;
        return engine::links(engine::setting("cycle", &T::cycle),
            engine::setting("rampFrom", &T::rampFrom, 0),
            engine::setting("rampTo", &T::rampTo, 0),
            engine::setting("fixedMaterial", &T::fixedMaterial, false));
    }

    float shadeAt(int index, int count) const;
    // The colour material in the shade of part `index` of `count` (shared, made once per colour and shade).
    engine::MaterialRef paint(const engine::MaterialRef& colour, int index, int count) const;

    // Shared by every colour of the same name and values, however many times it is made.
    static engine::MaterialRef shaded(const engine::MaterialRef& colour, float shade);
    // The shades made so far in the process.
    static std::size_t cachedShades();
};
