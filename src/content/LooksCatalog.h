// LooksCatalog: the shop's goods as content: the 9 spring skins and the 18 backgrounds, what each looks like
// and what it costs, in one place. Skin and background 1 (index 0) are free.
//
// A skin is the ring profile of every part of a spring (radii, thickness, arc, corner count) and how the
// spring's colour runs along the chain (plain, stripes, gradient, metal rim, candy); it never changes the
// colour, which is the game's rule. A background is a base colour with its scenery (stripes, tiles, dots,
// rings, hills, stars) built from meshes, for the level's floor and the menu's backdrop alike.
#pragma once

#include "engine/Material.h"

#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class GameObject;
class World;
}

class ShopSysten;

namespace content {

enum class SkinPattern { Plain, Stripes, Gradient, Metal, Candy };

struct SpringSkin {
    std::string_view name;
    float inner;
    float outer;
    float height;
    float arc;
    int corners; // segments of the ring: 24 reads as round, 6 as a hexagon
    SkinPattern pattern;
    int price;
    glm::vec4 showcase; // the colour the shop shows it in
};

enum class SceneryPattern { Plain, Stripes, Tiles, Dots, Rings, Hills, Stars };

struct Background {
    std::string_view name;
    glm::vec4 base;
    glm::vec4 accent;
    SceneryPattern pattern;
    int price;
};

inline constexpr int kSpringSkinCount = 9;
inline constexpr int kBackgroundCount = 18;

const std::array<SpringSkin, kSpringSkinCount>& springSkins();
const std::array<Background, kBackgroundCount>& backgrounds();

// Gives the shop the prices above: its `Cost` (items 2..9) and `backsCost` (items 2..18).
void setShopPrices(ShopSysten& shop);

// The pieces of skin `index` under `skinObject` (a part's skin slot): the ring, and for the metal skin its rim.
void addSkinPieces(engine::GameObject& skinObject, int index);

// The base material of each background, by index (shared).
const std::array<engine::MaterialRef, kBackgroundCount>& backgroundMaterials();

// The scenery of background `index` laid on a floor of `size` (x by z) centred on `parent`'s origin, just
// above its surface; inactive objects are shown by BackGroundSystem. Returns the scenery's root.
engine::GameObject& buildScenery(engine::World& world, engine::GameObject& parent, int index, glm::vec2 size);

}
