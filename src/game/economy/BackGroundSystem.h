// BackGroundSystem: paints the backdrop of the menu or the level in the background in use ("BackGroundSkin").
//
// When created and on `Recheck()`: `which` = "BackGroundSkin"; `skins[which]` goes on the renderer `bc`.
// Each background may also carry scenery (`decorations`, by the same index: tiles, shapes made of meshes),
// of which only the one in use shows. An index outside `skins` keeps the backdrop as it is, with a warning.
// With `shop` set (the menu) it follows the shop's background in use from frame to frame, so a background
// bought or put on in the shop is the backdrop at once, not from the next visit of the menu.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"

#include <functional>
#include <vector>

class ShopSysten;

class BackGroundSystem final : public engine::Component {
public:
    BackGroundSystem();

    int which { 0 };
    engine::Setting<std::vector<engine::MaterialRef>> skins;
    engine::Link<engine::MeshRenderer> bc;
    engine::LinkList<engine::GameObject> decorations;
    engine::Link<ShopSysten> shop;
    // Builds the (hidden) scenery of background `index` under this object, for a scene that built only the
    // one in use; called when another is painted (a background granted during the level).
    engine::Setting<std::function<engine::GameObject&(engine::GameObject& root, int index)>> makeDecoration;

    static auto links()
    {
        using T = BackGroundSystem;
        return engine::links(engine::setting("skins", &T::skins),
            engine::optional("bc", &T::bc),
            engine::optional("decorations", &T::decorations),
            engine::optional("shop", &T::shop),
            engine::setting("makeDecoration", &T::makeDecoration));
    }

    void Recheck();

    void awake() override;
    void update() override;

private:
    void paint(int index);
};
