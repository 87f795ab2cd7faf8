/*
 * Makes the materials for springs and board. Spring and neutral materials are built on first use
 * and then shared, so a change to one shows wherever it is used, while boardMaterial makes a new
 * one on each call.
 */
#include "Theme.h"

#include <array>
#include <string>

namespace content {

engine::MaterialRef springMaterial(ColorOption color)
{
    static const std::array<engine::MaterialRef, kAllColorOptions.size()> materials = [] {
        std::array<engine::MaterialRef, kAllColorOptions.size()> made;
        for (std::size_t i = 0; i < kAllColorOptions.size(); ++i) {
            ColorOption option = kAllColorOptions[i];
            made[i] = engine::makeMaterial("Spring" + std::string(colorName(option)), indicatorColor(option));
            made[i]->gloss = 0.7f;
            made[i]->castsShadow = true;
        }
        return made;
    }();
    // The array is filled in kAllColorOptions order but read by enum value, so the two orders must
    // agree. Values past the end get the neutral material.
    auto index = static_cast<std::size_t>(color);
    return index < materials.size() ? materials[index] : neutralMaterial();
}

engine::MaterialRef neutralMaterial()
{
    static const engine::MaterialRef material = [] {
        auto made = engine::makeMaterial("Neutral", { 0.78f, 0.78f, 0.8f, 1.0f });
        made->gloss = 0.5f;
        made->castsShadow = true;
        return made;
    }();
    return material;
}

engine::MaterialRef boardMaterial(const char* name, const glm::vec4& color)
{
    auto made = engine::makeMaterial(name, color);
    made->receivesShadow = true;
    made->gloss = 0.08f;
    return made;
}

}
