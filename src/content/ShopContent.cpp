/*
 * Builds the menu's two shop pages from UI objects and small 3D previews, and gives the objects
 * the shop works on to one ShopSysten through its links and lists. buildShopPages is the entry: it
 * makes both pages hidden, fills each through its own builder, then adds the pick animation to the
 * canvas. The two builders run alike: frame, previews, status row, then a grid whose cells are
 * bound to the shop by item index. Items are appended in catalogue order, so a place in a shop
 * list stands for an item. addBalance stands apart and adds a coin row to a panel's body.
 */
#include "ShopContent.h"

#include "LooksCatalog.h"
#include "SettingsPanel.h"
#include "PanelLayout.h"
#include "UiBuild.h"

#include "game/economy/MoneySystem.h"
#include "game/economy/ShopSysten.h"
#include "game/springs/SkinShade.h"
#include "game/springs/same_text.h"
#include "game/springs/SpringMesh.h"

#include "engine/Animation.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <string>

namespace content {

namespace {

constexpr glm::vec4 kCell { 0.14f, 0.15f, 0.3f, 0.95f };
constexpr glm::vec4 kMarker { 1.0f, 0.8f, 0.2f, 1 };
constexpr glm::vec4 kBadge { 0.05f, 0.05f, 0.12f, 1 };
constexpr glm::vec4 kBuy { 0.95f, 0.55f, 0.15f, 1 };
constexpr glm::vec4 kInUse { 0.25f, 0.72f, 0.35f, 1 };
constexpr glm::vec4 kDarkText { 0.07f, 0.07f, 0.14f, 1 };

// Where the previews stand in the menu's world: in front of the backdrop, in the frame over the upper middle of
// the screen (the menu camera sees 166 reference pixels per unit at this depth). A spring's arch rises above
// its point, a floor is centred on it.
constexpr glm::vec3 kSkinPreviewPoint { 0, 2.05f, 0 };
// At 166 pixels per unit 2.59 comes to 430, the height at which the page's frame is centred, so
// the two must move together. The skin point lies lower, at about 340, which leaves the arch room
// inside a frame of the same place and size.
constexpr glm::vec3 kBackgroundPreviewPoint { 0, 2.59f, 0 };
// The board's tilt as the level camera sees it, so a preview looks as the skin will in play.
constexpr float kBoardTilt = -56;

// Green weighs most and blue least, as in the eye. The weights add up to 1, so white gives 1 and a
// grey of 0.6 gives 0.6. Values are taken as stored, with no gamma step, and alpha is ignored.
float luminance(glm::vec4 c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

engine::UiText& label(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text, float size,
    glm::vec2 at, glm::vec2 box)
{
    engine::UiText& t = addText(world, name, parent, text, size, at);
    t.gameObject().getComponent<engine::UiRect>()->size = box;
    return t;
}

// The badge of an item not yet owned: its price with a coin, in the cell's top right corner.
engine::GameObject& priceBadge(engine::World& world, engine::GameObject& cell, glm::vec2 cellSize, int price)
{
    // The offsets put the badge flush with the cell's top and 5 short of its right edge: in a 300
    // x 195 cell the centre is (70, 71.5), so it reaches x = 145 of 150 and y = 97.5.
    auto& badge = uiObject(world, "Lock", cell, { 0.5f, 0.5f }, { cellSize.x / 2 - 80, cellSize.y / 2 - 26 }, { 150, 52 });
    image(badge, kBadge).cornerRadius = 26;
    auto& coin = uiObject(world, "Coin", badge, { 0, 0.5f }, { 26, 0 }, { 38, 38 });
    image(coin, { 1.0f, 0.8f, 0.2f, 1 }, engine::UiShape::Sprite).sprite = "coin";
    label(world, "Price", badge, std::to_string(price), 34, { 20, 0 }, { 100, 50 });
    // The badge covers part of a button, so its images must let presses through to the cell below.
    for (auto* img : badge.getComponentsInChildren<engine::UiImage>(true))
        img->raycastTarget = false;
    return badge;
}

// The frame around a 3D preview: four bars, leaving the middle open so the world shows through.
void frame(engine::World& world, engine::GameObject& page, glm::vec2 centre, glm::vec2 size)
{
    // Bars are centred on the edges of `size`, and each is longer by one thickness so that the
    // corners close. A 760 x 360 frame gets bars 770 and 370 long and leaves 750 x 350 open.
    const float t = 10;
    glm::vec2 bars[4][2] = { { { 0, size.y / 2 }, { size.x + t, t } }, { { 0, -size.y / 2 }, { size.x + t, t } },
        { { -size.x / 2, 0 }, { t, size.y + t } }, { { size.x / 2, 0 }, { t, size.y + t } } };
    for (auto& bar : bars) {
        auto& object = uiObject(world, "Frame", page, { 0.5f, 0.5f }, centre + bar[0], bar[1]);
        image(object, { 1, 1, 1, 0.85f }, engine::UiShape::Rectangle).raycastTarget = false;
    }
}

// The buy control with its price text, and the in-use badge, in one place under the preview.
// The buy control with the price of the item on view, and the badge that stands in its place once it is owned.
struct StatusRow {
    // Pointers to members let one statusRow fill either the skin links or the background links of
    // the same ShopSysten.
    engine::Link<engine::GameObject> ShopSysten::*buy;
    engine::Link<engine::UiText> ShopSysten::*price;
    engine::Link<engine::GameObject> ShopSysten::*inUse;
};

// The button and the badge share one place and size, and neither is hidden here. The links in
// `row` are set by this call, so a caller may use the shop's buy link only after it.
void statusRow(engine::World& world, engine::GameObject& page, const char* buyName, ShopSysten& shop, const StatusRow& row)
{
    engine::UiButton& button = addButton(world, buyName, page, "", { 0, 165 }, kBuy, { 440, 120 });
    label(world, "BuyLabel", button.gameObject(), "Buy", 54, { -110, 0 }, { 160, 90 });
    auto& coin = uiObject(world, "Coin", button.gameObject(), { 0.5f, 0.5f }, { 20, 0 }, { 56, 56 });
    image(coin, { 1.0f, 0.85f, 0.25f, 1 }, engine::UiShape::Sprite).sprite = "coin";
    engine::set(shop, row.price, label(world, "Price", button.gameObject(), "0", 54, { 120, 0 }, { 160, 90 }));
    engine::set(shop, row.buy, button.gameObject());
    auto& badge = uiObject(world, "InUse", page, { 0.5f, 0.5f }, { 0, 165 }, { 440, 120 });
    image(badge, kInUse).raycastTarget = false;
    label(world, "Label", badge, "In use", 54, { 0, 0 }, { 420, 90 });
    engine::set(shop, row.inUse, badge);
}

// `index` and `count` tell where the part lies along the chain. A renderer without a SkinShade
// takes the plain colour; one with it takes what paint() returns, and an empty result leaves the
// material that the skin's pieces came with.
void paintPreview(engine::GameObject& part, const engine::MaterialRef& colour, int index, int count)
{
    for (auto* renderer : part.getComponentsInChildren<engine::MeshRenderer>(true)) {
        const SkinShade* shade = renderer->gameObject().getComponent<SkinShade>();
        if (!shade)
            renderer->setMaterial(colour);
        else if (engine::MaterialRef painted = shade->paint(colour, index, count))
            renderer->setMaterial(painted);
    }
}

// A spring of skin `index` as it lies in play, half wound, in the skin's showcase colour.
engine::GameObject& skinModel(engine::World& world, engine::GameObject& parent, int index)
{
    const SpringSkin& skin = springSkins()[static_cast<std::size_t>(index)];
    auto& model = world.createObject(std::string("SkinPreview") + std::to_string(index + 1), parent);
    engine::MaterialRef colour = engine::makeMaterial("Showcase" + std::string(skin.name), skin.showcase);
    constexpr int kParts = 30;
    const glm::vec3 a { 1.05f, 0, 0 };
    const glm::vec3 b { -1.05f, 0, 0 };
    for (int i = 0; i < kParts; ++i) {
        SpringMesh::Placement place = SpringMesh::placePart(a, b, 360, 0, i, kParts);
        auto& part = world.createObject("Part", model);
        part.transform().setLocalPosition(place.position);
        part.transform().setLocalRotation(place.rotation);
        part.transform().setLocalScale(glm::vec3(1.15f));
        addSkinPieces(part, index);
        // Painting walks the part's renderers, so it has to follow addSkinPieces, which supplies
        // them.
        paintPreview(part, colour, i, kParts);
    }
    model.setActive(false);
    return model;
}

// The small picture of a skin on its button: five rings side on, in the skin's colours along a chain.
void skinIcon(engine::World& world, engine::GameObject& cell, int index)
{
    const SpringSkin& skin = springSkins()[static_cast<std::size_t>(index)];
    // This SkinShade belongs to no object: it is set up only to ask shadeAt for the five ring
    // shades. A plain skin keeps its default settings.
    SkinShade shade;
    switch (skin.pattern) {
    case SkinPattern::Stripes:
        engine::set(shade, &SkinShade::cycle, { 1, 0.5f });
        break;
    case SkinPattern::Gradient:
        engine::set(shade, &SkinShade::rampFrom, 0.45f);
        engine::set(shade, &SkinShade::rampTo, 1.6f);
        break;
    case SkinPattern::Candy:
        engine::set(shade, &SkinShade::cycle, { 1, 1.85f });
        break;
    case SkinPattern::Metal:
        engine::set(shade, &SkinShade::cycle, { 1.25f, 0.8f });
        break;
    case SkinPattern::Plain:
        break;
    }
    // A thicker ring gives a wider bar: a difference of 0.1 between the radii gives 22. The limits
    // take over below 0.04 (16) and above 0.2 (32).
    float width = std::clamp(12 + 100 * (skin.outer - skin.inner), 16.0f, 32.0f);
    for (int i = 0; i < 5; ++i) {
        float s = shade.shadeAt(i, 5);
        // Up to 1 the shade darkens by multiplying; above 1 it blends towards white instead, as
        // multiplying could push a channel past 1. So 0.5 halves the colour, 1.25 goes a quarter
        // of the way to white, and 2 or more is white.
        glm::vec3 c = s <= 1 ? glm::vec3(skin.showcase) * s : glm::mix(glm::vec3(skin.showcase), glm::vec3(1), std::min(s - 1, 1.0f));
        // Centres run from -88 to 88 in steps of 44, so even the widest bar of 32, or its rim of
        // 40, stays clear of the next. Raised by 18, the rings end above the name.
        auto& ring = uiObject(world, "Ring", cell, { 0.5f, 0.5f }, { -88 + 44.0f * static_cast<float>(i), 18 }, { width, 96 });
        auto& img = image(ring, glm::vec4(c, 1));
        img.cornerRadius = skin.corners < 12 ? 4 : width / 2;
        img.raycastTarget = false;
        if (skin.pattern == SkinPattern::Metal) {
            auto& rim = uiObject(world, "Rim", ring, { 0.5f, 0.5f }, { 0, 0 }, { width + 8, 16 });
            image(rim, { 0.86f, 0.88f, 0.92f, 1 }).raycastTarget = false;
        }
    }
}

// A background's swatch: its base colour with a hint of its scenery in the accent colour.
void backgroundSwatch(engine::World& world, engine::GameObject& cell, int index)
{
    const Background& b = backgrounds()[static_cast<std::size_t>(index)];
    // Marks are placed from the cell's centre with numbers fitted to a 300 x 108 cell, so a change
    // of cell size in buildBackgroundsPage calls for new offsets here. They ignore presses, which
    // belong to the cell.
    auto mark = [&](glm::vec2 at, glm::vec2 size, engine::UiShape shape) {
        auto& object = uiObject(world, "Mark", cell, { 0.5f, 0.5f }, at, size);
        image(object, b.accent, shape).raycastTarget = false;
    };
    switch (b.pattern) {
    case SceneryPattern::Plain:
        break;
    case SceneryPattern::Stripes:
        for (int i = 0; i < 6; ++i)
            mark({ -125 + 50.0f * static_cast<float>(i), 0 }, { 22, 100 }, engine::UiShape::Rectangle);
        break;
    case SceneryPattern::Tiles:
        // Tiles are as wide as their step, and even ones sit above the middle, odd ones below it,
        // so together they form a two-row chequerboard.
        for (int i = 0; i < 6; ++i)
            mark({ -125 + 50.0f * static_cast<float>(i), (i % 2 == 0) ? 24.0f : -24.0f }, { 50, 48 }, engine::UiShape::Rectangle);
        break;
    case SceneryPattern::Dots:
        for (int i = 0; i < 5; ++i)
            mark({ -120 + 60.0f * static_cast<float>(i), (i % 2 == 0) ? 22.0f : -22.0f }, { 30, 30 }, engine::UiShape::Circle);
        break;
    case SceneryPattern::Rings:
        mark({ 0, 0 }, { 90, 90 }, engine::UiShape::Circle);
        mark({ 0, 0 }, { 60, 60 }, engine::UiShape::Circle);
        break;
    case SceneryPattern::Hills:
        // On the cell's bottom edge, inside it.
        mark({ -70, -26 }, { 160, 56 }, engine::UiShape::Circle);
        mark({ 75, -29 }, { 150, 50 }, engine::UiShape::Circle);
        break;
    case SceneryPattern::Stars:
        // Heights repeat 30, 8, -14, so the stars fall in short slanting lines.
        for (int i = 0; i < 7; ++i)
            mark({ -130 + 42.0f * static_cast<float>(i), 30 - 22.0f * static_cast<float>(i % 3) }, { 22, 22 }, engine::UiShape::Sprite);
        break;
    }
    // The smaller disc is the mark made last, hence the last child. Adding anything to the cell
    // between that mark and this step would recolour the wrong object.
    if (b.pattern == SceneryPattern::Rings) {
        // The inner disc in the base colour makes the ring.
        auto children = cell.transform().children();
        children.back()->gameObject().getComponent<engine::UiImage>()->color = b.base;
    }
    // Every sprite image under the cell becomes a star, so this must run before priceBadge adds
    // its coin, which is a sprite too.
    if (b.pattern == SceneryPattern::Stars) {
        for (auto* img : cell.getComponentsInChildren<engine::UiImage>(true)) {
            if (img->shape == engine::UiShape::Sprite)
                img->sprite = "star";
        }
    }
}

engine::GameObject& page(engine::World& world, engine::GameObject& canvas, const char* name, const char* title)
{
    auto& object = world.createObject(name, canvas);
    object.addComponent<engine::UiRect>().fillParent();
    addText(world, "Title", object, title, 76, { 0, 655 });
    object.setActive(false);
    return object;
}

// The root holds the preview's place and turn, so its contents can sit around its origin and the
// pick animation can scale them all about that point.
engine::GameObject& previewRoot(engine::World& world, engine::GameObject& parent, const char* name, glm::vec3 at)
{
    auto& root = world.createObject(name, parent);
    root.transform().setLocalPosition(at);
    return root;
}

void buildSkinsPage(engine::World& world, engine::GameObject& skinsPage, engine::GameObject& previews, ShopSysten& shop)
{
    frame(world, skinsPage, { 0, 430 }, { 760, 360 });
    auto& root = previewRoot(world, previews, "SkinPreviews", kSkinPreviewPoint);
    root.transform().setLocalRotation(engine::eulerDegrees(kBoardTilt, 0, 0));
    for (int i = 0; i < kSpringSkinCount; ++i)
        engine::add(shop, &ShopSysten::Springs, skinModel(world, root, i));
    statusRow(world, skinsPage, "BuySkin", shop, { &ShopSysten::Buy, &ShopSysten::cost_Inside, &ShopSysten::SelectedNow });
    // The buy link exists only once statusRow has set it.
    shop.Buy->getComponent<engine::UiButton>()->bind(shop, "BuyIt");

    auto& grid = uiObject(world, "SkinGrid", skinsPage, { 0.5f, 0.5f }, { 0, -235 }, { 1000, 660 });
    const glm::vec2 cellSize { 300, 195 };
    // Made before the cells, the marker is drawn behind them. Being 20 larger than a cell, it
    // shows as a rim 10 wide around the one it lies under.
    auto& marker = uiObject(world, "Selected", grid, { 0.5f, 0.5f }, { 0, 0 }, cellSize + glm::vec2(20));
    image(marker, kMarker).raycastTarget = false;
    engine::set(shop, &ShopSysten::Selected, marker);
    for (int i = 0; i < kSpringSkinCount; ++i) {
        // Three columns, filled row by row from the top left: index 0 lands at (-330, 215), index
        // 4 at (0, 0) and index 8 at (330, -215).
        glm::vec2 at { -330 + 330.0f * static_cast<float>(i % 3), 215 - 215.0f * static_cast<float>(i / 3) };
        std::string name = "Skin" + std::to_string(i + 1);
        auto& cell = uiObject(world, name.c_str(), grid, { 0.5f, 0.5f }, at, cellSize);
        image(cell, kCell);
        // The call carries the index while the object's name carries the number: "Skin5" sends
        // "SelectWho 4".
        cell.addComponent<engine::UiButton>().bind(shop, "SelectWho " + std::to_string(i));
        skinIcon(world, cell, i);
        label(world, "Name", cell, springSkins()[static_cast<std::size_t>(i)].name, 38, { 0, -70 }, { 280, 50 });
        engine::add(shop, &ShopSysten::buttonsPos, cell);
        // The first skin has no price badge, so `locks` is one shorter than `buttonsPos`, and the
        // badge of skin i is at i - 1.
        if (i > 0)
            engine::add(shop, &ShopSysten::locks, priceBadge(world, cell, cellSize, springSkins()[static_cast<std::size_t>(i)].price));
    }
}

void buildBackgroundsPage(engine::World& world, engine::GameObject& shopPage, engine::GameObject& previews, ShopSysten& shop)
{
    frame(world, shopPage, { 0, 430 }, { 760, 360 });
    auto& root = previewRoot(world, previews, "BackgroundPreviews", kBackgroundPreviewPoint);
    // The preview floor faces the camera: its local z runs up the screen.
    root.transform().setLocalRotation(engine::eulerDegrees(-90, 0, 0));
    // At 166 pixels per unit this is about 747 x 357, which fills the 760 x 360 frame.
    const glm::vec2 floor { 4.5f, 2.15f };
    auto& surface = world.createObject("PreviewFloor", root);
    surface.transform().setLocalScale({ floor.x, 0.02f, floor.y });
    // One floor serves all the backgrounds: the shop gets its renderer and the list of materials
    // in catalogue order, while each scenery is an object of its own. The floor starts with the
    // first material.
    engine::set(shop, &ShopSysten::mesh, surface.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), backgroundMaterials()[0]));
    engine::set(shop, &ShopSysten::materials, { backgroundMaterials().begin(), backgroundMaterials().end() });
    for (int i = 0; i < kBackgroundCount; ++i) {
        auto& scenery = buildScenery(world, root, i, floor);
        // The floor is 0.02 thick with its top at 0.01, so the scenery lies just above it and the
        // surfaces do not flicker through each other.
        scenery.transform().setLocalPosition({ 0, 0.011f, 0 });
        engine::add(shop, &ShopSysten::BackPreviews, scenery);
    }
    statusRow(world, shopPage, "BuyBackground", shop, { &ShopSysten::Buybacks, &ShopSysten::cost_Insidebacks, &ShopSysten::SelectedNowbacks });
    shop.Buybacks->getComponent<engine::UiButton>()->bind(shop, "BuyItBacks");

    // Below the buy control and the in-use badge, clear of them.
    auto& grid = uiObject(world, "BackgroundGrid", shopPage, { 0.5f, 0.5f }, { 0, -275 }, { 1000, 760 });
    const glm::vec2 cellSize { 300, 108 };
    auto& marker = uiObject(world, "Selectedbacks", grid, { 0.5f, 0.5f }, { 0, 0 }, cellSize + glm::vec2(18));
    image(marker, kMarker).raycastTarget = false;
    engine::set(shop, &ShopSysten::Selectedbacks, marker);
    for (int i = 0; i < kBackgroundCount; ++i) {
        const Background& b = backgrounds()[static_cast<std::size_t>(i)];
        // Index 7 is in column 1, row 2, at (0, 62). The last row stands at -313, and its cells
        // end at -367, inside the grid's 380.
        glm::vec2 at { -330 + 330.0f * static_cast<float>(i % 3), 312 - 125.0f * static_cast<float>(i / 3) };
        std::string name = "Background" + std::to_string(i + 1);
        auto& cell = uiObject(world, name.c_str(), grid, { 0.5f, 0.5f }, at, cellSize);
        image(cell, b.base).cornerRadius = 18;
        cell.addComponent<engine::UiButton>().bind(shop, "SelectWhoInbacks " + std::to_string(i));
        backgroundSwatch(world, cell, i);
        // The name sits on a band of its own, so it reads on light and dark swatches alike.
        auto& band = uiObject(world, "NameBand", cell, { 0.5f, 0.5f }, { -60, -30 }, { 170, 44 });
        // Opaque, so the swatch's marks do not show through under the name.
        glm::vec3 shade = luminance(b.base) > 0.55f ? glm::mix(glm::vec3(b.base), glm::vec3(1), 0.75f) : glm::mix(glm::vec3(b.base), glm::vec3(0), 0.45f);
        image(band, glm::vec4(shade, 1)).raycastTarget = false;
        engine::UiText& text = label(world, "Name", band, b.name, 32, { 0, 0 }, { 170, 44 });
        // The limit must match the one that chose the band's shade: light bases get a band three
        // quarters of the way to white, and pale text would be lost on it.
        if (luminance(b.base) > 0.55f)
            text.color = kDarkText;
        engine::add(shop, &ShopSysten::buttonsPosbacks, cell);
        // As on the skins page, the first item has no badge, so the badge of background i is at i
        // - 1.
        if (i > 0)
            engine::add(shop, &ShopSysten::locksbacks, priceBadge(world, cell, cellSize, b.price));
    }
}

// The pop of a preview when an item is picked; the clips run on the canvas, which holds both pages.
void addPickAnimation(engine::Animation& animation)
{
    const std::vector<engine::AnimationKey> pop { { 0.0f, { 0.85f, 0.85f, 0.85f, 0 } }, { 0.12f, { 1.06f, 1.06f, 1.06f, 0 } },
        { 0.22f, { 1, 1, 1, 0 } } };
    // Paths start at the canvas and must match the names given to the pages and preview roots;
    // renaming either one leaves its clip without a target.
    animation.addClip({ "OpenCoilix", { { "SkinsPage/SkinPreviews", engine::AnimatedProperty::Scale, pop } } });
    animation.addClip({ "OpenNewMap", { { "ShopPage/BackgroundPreviews", engine::AnimatedProperty::Scale, pop } } });
}

}

// Call it once for a shop, as the builders append to its lists without clearing them. The world
// keeps the objects; the returned pointers only let the caller show the pages.
ShopPages buildShopPages(engine::World& world, engine::GameObject& canvas, ShopSysten& shop, MoneySystem& money)
{
    setShopPrices(shop);
    engine::set(shop, &ShopSysten::moneySystem, money);
    auto& skinsPage = page(world, canvas, "SkinsPage", "Spring skins");
    auto& shopPage = page(world, canvas, "ShopPage", "Backgrounds");
    // Each page carries its 3D preview, so the preview shows and hides with it (the canvas and its pages
    // stand at the world's origin).
    buildSkinsPage(world, skinsPage, skinsPage, shop);
    buildBackgroundsPage(world, shopPage, shopPage, shop);
    // The canvas may already have an Animation with clips of its own, so that one is reused and
    // the two clips are added to it.
    auto* animation = canvas.getComponent<engine::Animation>();
    if (!animation)
        animation = &canvas.addComponent<engine::Animation>();
    addPickAnimation(*animation);
    engine::set(shop, &ShopSysten::CoilixAnimation, *animation);
    engine::set(shop, &ShopSysten::MoneyPanel, buildPopup(world, canvas, "NotEnoughCoins", "Not enough coins", "Win levels to earn more coins, then come back."));
    return { &skinsPage, &shopPage };
}

void addBalance(engine::World& world, engine::GameObject& body, const MoneySystem& money)
{
    engine::GameObject& balance = bodyRow(world, body, "Balance", 90, 16);
    engine::UiText& label = sizedText(world, "Label", balance, "You have", 48, { 0, 0 }, { 250, 80 });
    label.color = palette::kCardQuietText;
    label.outlineWidth = 0;
    panelIcon(world, balance, "Coin", "coin", 64, palette::kCoin);
    engine::UiText& owned = sizedText(world, "CoinsOwned", balance, "", 50, { 0, 0 }, { 200, 80 });
    owned.align = engine::TextAlign::Left;
    // Copying the counter now gives the row its number from the start; same_text is then linked to
    // the same counter. Without a counter the text starts empty.
    owned.text = money.money_Text ? money.money_Text->text : "";
    auto& mirror = owned.gameObject().addComponent<same_text>();
    engine::set(mirror, &same_text::text, money.money_Text);
}

}
