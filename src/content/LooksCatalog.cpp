/*
 * Holds the tables of spring skins and backgrounds and builds their prices, materials and objects
 * from them. An index into a table is the identity of a look: the shop prices, the background
 * materials and the accent materials all follow table order, so moving a row changes what an index
 * means everywhere. Tables and materials are function-local statics, built on first use and then
 * shared by every world. A skin is a ring mesh with optional shading, while a scenery is a root
 * full of thin accent pieces laid out by pattern.
 */
#include "LooksCatalog.h"

#include "Theme.h"

#include "game/economy/ShopSysten.h"
#include "game/springs/SkinShade.h"

#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <cmath>
#include <string>

namespace content {

namespace {

// The plain ring's measures. Skin rows use them directly or scaled, so a change here reshapes
// every row that names them.
constexpr float kInner = 0.35f;
constexpr float kOuter = 0.45f;
constexpr float kHeight = 0.09f;
// Round skins are wound of rounded wire: enough steps that a spring stays a smooth coil at phone sizes, few
// enough that a board of springs stays cheap to draw. The hexagon keeps flat faces, its look.
constexpr int kProfileSteps = 6;

// Takes channels from 0 to 255 and gives them as 0 to 1, fully opaque: 51 becomes 0.2.
glm::vec4 rgb(int r, int g, int b)
{
    return { static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1 };
}

}

const std::array<SpringSkin, kSpringSkinCount>& springSkins()
{
    // Rows are filled by position, so the numbers must keep their order: inner radius, outer
    // radius, height, arc in degrees, corners. "Open" has an arc of 290, which leaves a gap of 70
    // degrees.
    static const std::array<SpringSkin, kSpringSkinCount> skins { {
        { "Classic", kInner, kOuter, kHeight, 360, 28, SkinPattern::Plain, 0, rgb(235, 64, 64) },
        { "Chunky", 0.26f, kOuter, kHeight * 1.5f, 360, 28, SkinPattern::Plain, 200, rgb(255, 150, 40) },
        { "Wire", 0.40f, kOuter, kHeight * 0.7f, 360, 28, SkinPattern::Plain, 250, rgb(250, 215, 50) },
        { "Hex", 0.30f, kOuter + 0.02f, kHeight * 1.2f, 360, 6, SkinPattern::Plain, 300, rgb(70, 200, 90) },
        { "Stripes", kInner, kOuter, kHeight, 360, 28, SkinPattern::Stripes, 400, rgb(60, 140, 240) },
        { "Fade", kInner, kOuter, kHeight, 360, 28, SkinPattern::Gradient, 500, rgb(150, 80, 220) },
        { "Chrome", 0.31f, kOuter, kHeight * 1.2f, 360, 28, SkinPattern::Metal, 650, rgb(240, 110, 180) },
        { "Candy", kInner, kOuter, kHeight, 360, 28, SkinPattern::Candy, 800, rgb(40, 60, 170) },
        { "Open", kInner, kOuter, kHeight * 1.2f, 290, 28, SkinPattern::Stripes, 1000, rgb(40, 200, 200) },
    } };
    return skins;
}

const std::array<Background, kBackgroundCount>& backgrounds()
{
    // The first colour becomes the background material, the second the accent of the pattern
    // pieces. A Plain row lays no pieces, so its accent does not show in the scenery.
    static const std::array<Background, kBackgroundCount> list { {
        { "Lagoon", rgb(83, 133, 191), rgb(99, 152, 212), SceneryPattern::Plain, 0 },
        { "Meadow", rgb(88, 160, 84), rgb(112, 186, 104), SceneryPattern::Stripes, 150 },
        { "Sunset", rgb(222, 120, 72), rgb(244, 170, 96), SceneryPattern::Hills, 200 },
        { "Berry", rgb(150, 64, 120), rgb(186, 92, 152), SceneryPattern::Dots, 250 },
        { "Sand", rgb(214, 186, 124), rgb(190, 160, 100), SceneryPattern::Tiles, 300 },
        { "Night", rgb(32, 38, 78), rgb(230, 230, 170), SceneryPattern::Stars, 350 },
        { "Mint", rgb(120, 204, 180), rgb(160, 228, 206), SceneryPattern::Rings, 400 },
        { "Slate", rgb(92, 98, 112), rgb(122, 128, 144), SceneryPattern::Tiles, 450 },
        { "Cherry", rgb(196, 58, 70), rgb(232, 110, 116), SceneryPattern::Stripes, 500 },
        { "Lemon", rgb(232, 210, 90), rgb(250, 236, 150), SceneryPattern::Dots, 550 },
        { "Ocean", rgb(30, 92, 150), rgb(60, 130, 190), SceneryPattern::Hills, 600 },
        { "Lilac", rgb(170, 140, 220), rgb(204, 182, 240), SceneryPattern::Rings, 650 },
        { "Forest", rgb(40, 92, 58), rgb(66, 126, 80), SceneryPattern::Hills, 700 },
        { "Candy", rgb(244, 170, 200), rgb(255, 255, 255), SceneryPattern::Stripes, 750 },
        { "Space", rgb(14, 14, 30), rgb(200, 210, 255), SceneryPattern::Stars, 800 },
        { "Copper", rgb(170, 100, 60), rgb(204, 136, 86), SceneryPattern::Rings, 900 },
        { "Ice", rgb(200, 230, 245), rgb(150, 200, 230), SceneryPattern::Tiles, 1000 },
        { "Lava", rgb(60, 20, 20), rgb(240, 100, 30), SceneryPattern::Dots, 1200 },
    } };
    return list;
}

void setShopPrices(ShopSysten& shop)
{
    ShopSysten::SkinPrices skins {};
    // Row 0 costs nothing and has no place in the shop's list, so prices are shifted by one: slot
    // 0 gets 200 from "Chunky". The shop's list must therefore be at least one shorter than the
    // table. Backgrounds follow the same rule, with slot 0 taking 150 from "Meadow".
    for (std::size_t i = 0; i < skins.size(); ++i)
        skins[i] = springSkins()[i + 1].price;
    ShopSysten::BackPrices backs {};
    for (std::size_t i = 0; i < backs.size(); ++i)
        backs[i] = backgrounds()[i + 1].price;
    engine::set(shop, &ShopSysten::Cost, skins);
    engine::set(shop, &ShopSysten::backsCost, backs);
}

void addSkinPieces(engine::GameObject& skinObject, int index)
{
    const SpringSkin& skin = springSkins()[static_cast<std::size_t>(index)];
    engine::World& world = skinObject.world();
    auto& ring = world.createObject("Ring", skinObject);
    // "Hex" with 6 corners gets profile 0 and keeps its flat faces; the skins with 28 corners get
    // the rounded profile.
    int profile = skin.corners < 12 ? 0 : kProfileSteps;
    ring.addComponent<engine::MeshRenderer>(engine::makeRingSegment(skin.inner, skin.outer, skin.height, skin.arc, skin.corners, profile),
        neutralMaterial());
    switch (skin.pattern) {
    case SkinPattern::Plain:
        break;
    case SkinPattern::Stripes:
        engine::set(ring.addComponent<SkinShade>(), &SkinShade::cycle, { 1, 1, 1, 0.5f, 0.5f, 0.5f });
        break;
    case SkinPattern::Gradient: {
        auto& shade = ring.addComponent<SkinShade>();
        // The only skin pattern that sets a ramp, from 0.45 to 1.6, instead of a repeating cycle
        // of factors.
        engine::set(shade, &SkinShade::rampFrom, 0.45f);
        engine::set(shade, &SkinShade::rampTo, 1.6f);
        break;
    }
    case SkinPattern::Candy:
        engine::set(ring.addComponent<SkinShade>(), &SkinShade::cycle, { 1, 1, 1.85f });
        break;
    case SkinPattern::Metal: {
        engine::set(ring.addComponent<SkinShade>(), &SkinShade::cycle, { 1.25f, 0.8f });
        static const engine::MaterialRef chrome = engine::makeMaterial("Chrome", { 0.86f, 0.88f, 0.92f, 1 });
        auto& rim = world.createObject("Rim", skinObject);
        // The rim begins exactly where the ring ends and is a tenth taller, so it stands proud of
        // it: for "Chrome" it runs from 0.45 to 0.50 and is 0.1188 high against 0.108. It is a
        // full circle of 28 corners whatever the skin's own arc and corners are.
        rim.addComponent<engine::MeshRenderer>(engine::makeRingSegment(skin.outer, skin.outer + 0.05f, skin.height * 1.1f, 360, 28, kProfileSteps), chrome);
        engine::set(rim.addComponent<SkinShade>(), &SkinShade::fixedMaterial, true);
        break;
    }
    }
}

const std::array<engine::MaterialRef, kBackgroundCount>& backgroundMaterials()
{
    // The lambda runs once, on the first call, so later calls return the same materials instead of
    // making new ones. Slot i belongs to row i of backgrounds().
    static const std::array<engine::MaterialRef, kBackgroundCount> materials = [] {
        std::array<engine::MaterialRef, kBackgroundCount> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = engine::makeMaterial("Background" + std::string(backgrounds()[i].name), backgrounds()[i].base);
        return made;
    }();
    return materials;
}

namespace {

engine::MaterialRef accentMaterial(int index)
{
    // Made whole at first use, which the language makes safe for Worlds building on other threads.
    static const std::array<engine::MaterialRef, kBackgroundCount> materials = [] {
        std::array<engine::MaterialRef, kBackgroundCount> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const Background& b = backgrounds()[i];
            // Stars glow; the rest is lit like the floor they lie on.
            made[i] = engine::makeMaterial("Scenery" + std::string(b.name), b.accent, b.pattern != SceneryPattern::Stars);
        }
        return made;
    }();
    return materials[static_cast<std::size_t>(index)];
}

// Adds one mesh under the root, with position and scale local to it. A yaw of 0 leaves the
// rotation as created.
void piece(engine::World& world, engine::GameObject& root, engine::MeshRef mesh, const engine::MaterialRef& material,
    glm::vec3 at, glm::vec3 scale, float yaw = 0)
{
    auto& object = world.createObject("Piece", root);
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(scale);
    if (yaw != 0)
        object.transform().setLocalRotation(engine::eulerDegrees(0, yaw, 0));
    object.addComponent<engine::MeshRenderer>(std::move(mesh), material);
}

}

namespace {

// The accent pieces of one background's pattern on a floor of `size`, just above it.
void layPattern(engine::World& world, engine::GameObject& root, SceneryPattern pattern, const engine::MaterialRef& accent, glm::vec2 size)
{
    // Half of the 0.004 height that the pieces are given.
    const float lift = 0.002f;
    const float w = size.x;
    const float d = size.y;
    auto box = engine::makeMesh(engine::MeshShape::Box);
    auto disc = engine::makeMesh(engine::MeshShape::Cylinder);
    switch (pattern) {
    case SceneryPattern::Plain:
        break;
    case SceneryPattern::Stripes:
        // Eight stripes with gaps of equal width. For w = 16 they are 1 wide and centred at -7, -5
        // and so on to 7. The next would be at 9, well past the limit of 8, so rounding in the
        // running sum cannot add or drop a stripe.
        for (float x = -w / 2 + w / 16; x < w / 2; x += w / 8)
            piece(world, root, box, accent, { x, lift, 0 }, { w / 16, 0.004f, d });
        break;
    case SceneryPattern::Tiles:
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 6; ++col) {
                // Fills every other cell of a 6 by 8 grid, 24 pieces in all. On a floor of 6 by 8
                // the first cell is centred at x -2.5, z -3.5.
                if ((row + col) % 2 == 0)
                    piece(world, root, box, accent,
                        { -w / 2 + (static_cast<float>(col) + 0.5f) * w / 6, lift, -d / 2 + (static_cast<float>(row) + 0.5f) * d / 8 },
                        { w / 6, 0.004f, d / 8 });
            }
        }
        break;
    case SceneryPattern::Dots:
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Odd rows move half a cell sideways. With w = 5, even rows run from -2.25 to 1.75
                // and odd rows from -1.75 to 2.25, so the two together are centred on the floor.
                float shift = row % 2 == 0 ? 0.0f : 0.5f;
                piece(world, root, disc, accent,
                    { -w / 2 + (static_cast<float>(col) + 0.25f + shift) * w / 5, lift, -d / 2 + (static_cast<float>(row) + 0.5f) * d / 7 },
                    { w / 14, 0.004f, w / 14 });
            }
        }
        break;
    case SceneryPattern::Rings:
        for (int i = 0; i < 4; ++i) {
            // Outer radii are one to four ninths of the depth, so the largest stays inside half of
            // it: 1, 2, 3 and 4 for d = 9. The band is a fixed 0.25 wide, so each radius needs its
            // own mesh rather than a scaled one, and d must exceed 2.25 for the smallest ring to
            // keep its hole.
            float radius = (static_cast<float>(i) + 1) * d / 9;
            piece(world, root, engine::makeRingSegment(radius - 0.25f, radius, 0.004f, 360, 48), accent, { 0, lift, 0 }, { 1, 1, 1 });
        }
        break;
    case SceneryPattern::Hills:
        // Five hills along the far edge and four between them along the near one, each within the floor, so
        // the shop's preview frame holds them all.
        for (int i = 0; i < 5; ++i)
            piece(world, root, disc, accent, { -w / 3 + static_cast<float>(i) * w / 6, lift, d / 2 - d / 8 }, { w / 3, 0.004f, d / 4 });
        // These four sit edge to edge and fill the width: for w = 24 they are 6 wide at -9, -3, 3
        // and 9. The five above are 8 wide but only 4 apart, so they overlap by half.
        for (int i = 0; i < 4; ++i)
            piece(world, root, disc, accent, { -3 * w / 8 + static_cast<float>(i) * w / 4, lift, -d / 2 + d / 10 }, { w / 4, 0.004f, d / 5 });
        break;
    case SceneryPattern::Stars:
        // Fixed places, so every start of the scene shows the same sky.
        for (int i = 0; i < 40; ++i) {
            // Keeping only the fraction scatters the stars without a random source, and taking off
            // 0.5 centres them: i = 1 gives about 0.118 and i = 2 about -0.264, as shares of the
            // width.
            float x = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) - 0.5f;
            float z = std::fmod(static_cast<float>(i) * 0.414214f + 0.13f, 1.0f) - 0.5f;
            // Three sizes in turn, 0.08, 0.14 and 0.20, which do not grow with the floor.
            float s = 0.08f + 0.06f * static_cast<float>(i % 3);
            piece(world, root, box, accent, { x * w, lift, z * d }, { s, 0.004f, s }, 45);
        }
        break;
    }
}

}

engine::GameObject& buildScenery(engine::World& world, engine::GameObject& parent, int index, glm::vec2 size)
{
    const Background& b = backgrounds()[static_cast<std::size_t>(index)];
    auto& root = world.createObject("Scenery" + std::to_string(index + 1), parent);
    // Switched off before any piece is added and still off on return, so the caller has to
    // activate the scenery it wants shown.
    root.setActive(false);
    layPattern(world, root, b.pattern, accentMaterial(index), size);
    return root;
}

}
