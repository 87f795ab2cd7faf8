#include "Theme.h"

#include <array>

namespace content {

engine::MaterialRef springMaterial(ColorOption color)
{
    static const std::array<engine::MaterialRef, kAllColorOptions.size()> materials = [] {
        std::array<engine::MaterialRef, kAllColorOptions.size()> made;
        for (std::size_t i = 0; i < kAllColorOptions.size(); ++i) {
            ColorOption option = kAllColorOptions[i];
            made[i] = engine::makeMaterial("Spring" + std::string(colorName(option)), indicatorColor(option));
        }
        return made;
    }();
    auto index = static_cast<std::size_t>(color);
    return index < materials.size() ? materials[index] : neutralMaterial();
}

engine::MaterialRef neutralMaterial()
{
    static const engine::MaterialRef material = engine::makeMaterial("Neutral", { 0.78f, 0.78f, 0.8f, 1.0f });
    return material;
}

}
