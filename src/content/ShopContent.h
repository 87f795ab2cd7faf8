// ShopContent: the menu's two shop pages over one ShopSysten: "SkinsPage" (the nine spring skins, a 3D preview
// of the skin on view, a grid of item buttons with their price badges) and "ShopPage" (the eighteen
// backgrounds, a preview floor with the scenery of the one on view, a grid of swatches), each with its buy
// control and in-use badge, and the not-enough-coins panel.
//
// Item buttons are "Skin1".."Skin9" and "Background1".."Background18" (the item's number, not its index);
// the buy controls "BuySkin" and "BuyBackground". Prices come from LooksCatalog.
#pragma once

namespace engine {
class GameObject;
class World;
}

class MoneySystem;
class ShopSysten;

namespace content {

struct ShopPages {
    engine::GameObject* skins;
    engine::GameObject* backgrounds;
};

// Builds both pages (hidden) under `canvas` and their 3D previews, and wires `shop` to them.
ShopPages buildShopPages(engine::World& world, engine::GameObject& canvas, ShopSysten& shop, MoneySystem& money);
// The player's coins in a not-enough-coins card's body ("Balance/CoinsOwned"): the panel dims the top bar, and a
// player told the coins are short wants to see how many there are. The number repeats the top bar's counter
// (`money.money_Text`, a required link) instead of keeping a count of its own.
void addBalance(engine::World& world, engine::GameObject& body, const MoneySystem& money);

}
