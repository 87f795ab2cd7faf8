/*
 * Paints a spring's body from its colour name and keeps the symbol badge in the same colour.
 * CheckColor is the centre: it looks the name up, then walks from the mesh's parts to their skins
 * and renderers, and every call starts from the current name and parts. It needs the mesh link,
 * which awake sets up before the first painting.
 */
#include "game/springs/SpringColor.h"

#include "game/menus/SettingsSystem.h"
#include "game/springs/ColorSymbol.h"
#include "game/springs/SkinShade.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/WhichOne.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"

SpringColor::SpringColor()
{
    // The delayed call in start finds the method by this name.
    expose("CheckColor", &SpringColor::CheckColor);
}

void SpringColor::awake()
{
    findSpringMesh();
    // "B" is only a carrier; the body shows the colour.
    if (auto* renderer = getComponent<engine::MeshRenderer>())
        renderer->setVisible(false);
    CheckColor();
}

void SpringColor::start()
{
    // The repeat after 0.1 s picks up a name or parts that were set after this first call.
    CheckColor();
    invoke("CheckColor", 0.1f);
}

void SpringColor::findSpringMesh()
{
    // A mesh linked beforehand is kept; only an empty link is searched for.
    if (springMesh)
        return;
    engine::Transform* root = transform().parent();
    if (!root)
        return;
    if (engine::Transform* body = root->find("A/Spring"))
        own(springMesh) = body->gameObject().getComponent<SpringMesh>();
}

// The match is exact: "green" or "Green " gives null, unlike the looser match of
// SpawnSpring::RemoveColors.
engine::MaterialRef SpringColor::materialFor(std::string_view name) const
{
    if (name == "Green")
        return Green;
    if (name == "Blue")
        return Blue;
    if (name == "DarkBlue")
        return DarkBlue;
    if (name == "Purple")
        return Purple;
    if (name == "Orange")
        return Orange;
    if (name == "Red")
        return Red;
    if (name == "Yellow")
        return Yellow;
    if (name == "Pink")
        return Pink;
    return nullptr;
}

void SpringColor::CheckColor()
{
    engine::MaterialRef material = materialFor(colorName);
    // An unknown name leaves the previous paint and symbol as they are. The mesh test also covers
    // showSymbol, which uses `springMesh` without a check.
    if (!material || !springMesh)
        return;
    showSymbol();
    const int count = static_cast<int>(springMesh->springParts.size());
    // Empty entries still count in `index` and `count`, so a missing part does not shift the
    // shades of the others.
    for (int index = 0; index < count; ++index) {
        const auto& part = springMesh->springParts[static_cast<std::size_t>(index)];
        if (!part)
            continue;
        engine::Transform* selector = part->transform().find("spring/WhichOne");
        WhichOne* skins = selector ? selector->gameObject().getComponent<WhichOne>() : nullptr;
        if (!skins)
            continue;
        for (const auto& skin : skins->skins) {
            if (!skin)
                continue;
            for (auto* renderer : skin->getComponentsInChildren<engine::MeshRenderer>(true)) {
                // Looked up on the renderer's own object, so one skin can mix plain, shaded and
                // fixed pieces.
                const SkinShade* shade = renderer->gameObject().getComponent<SkinShade>();
                if (!shade)
                    renderer->setMaterial(material);
                else if (engine::MaterialRef painted = shade->paint(material, index, count))
                    renderer->setMaterial(painted);
            }
        }
    }
}

// Creates the badge once and afterwards only recolours it when the name has changed. If the
// template, the parts or the holder are missing, nothing is stored and the next CheckColor tries
// again.
void SpringColor::showSymbol()
{
    if (symbol) {
        if (symbol->colorName != colorName)
            symbol->setColor(colorName);
        return;
    }
    // Made whatever the settings say: the badge itself hides while the symbols are switched off, so turning them
    // on shows them on the springs already on the board.
    if (!symbolTemplate || springMesh->springParts.empty())
        return;
    engine::GameObject* holder = world().find("ColorSymbols");
    if (!holder)
        return;
    engine::GameObject& badge = world().instantiate(symbolTemplate, &holder->transform());
    auto* made = badge.getComponent<ColorSymbol>();
    if (!made)
        return;
    // The middle part: index 3 of seven, index 4 of eight.
    made->target = springMesh->springParts[springMesh->springParts.size() / 2];
    made->setColor(colorName);
    symbol = *made;
}
