// WhichOne: the skin selector of one spring part: shows the skin the player picked in the shop.
//
// The skin number comes from the player's store ("CoilixSkin", 0 when absent). Every skin keeps the spring's
// colour, shown or not.
// A stored number outside `skins` (a damaged save; the shop only stores valid numbers) shows the first skin,
// with a warning, rather than leaving the spring invisible. A scene may leave the slots of skins not in use
// empty; reading the store again then keeps the skin shown until the next scene.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <vector>

class WhichOne final : public engine::Component {
public:
    WhichOne();

    engine::LinkList<engine::GameObject> skins;
    int which { 0 };
    engine::Setting<bool> Menu;

    static auto links()
    {
        using T = WhichOne;
        return engine::links(engine::optional("skins", &T::skins),
            engine::setting("Menu", &T::Menu, false));
    }

    // Shows skins[which] without reading the store again.
    void Recheck();
    // Reads the store again and shows that skin, unless in a menu or its slot is empty.
    void Rechecking();
    // Hides every skin, unless in a menu.
    void DisableMain();

    void start() override;

private:
    int storedSkin() const;
    void hideAll();
    void show(int index);
};
