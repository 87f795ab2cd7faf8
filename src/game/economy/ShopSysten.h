// ShopSysten: the main menu shop's ownership and choice of spring skins and backgrounds, as the menu saver
// loads and stores them.
//
// Limits: only the persisted state lives here for now (owned flags, the item on view and the item in use);
// prices, previews and the buy controls join it when the shop is built. Skin and background 1 (index 0) are
// free, so their flags do not exist; flags only ever go from 0 to 1.
#pragma once

#include "engine/Component.h"

class ShopSysten final : public engine::Component {
public:
    static constexpr int FirstSkinForSale = 2;
    static constexpr int LastSkinForSale = 9;
    static constexpr int FirstBackForSale = 2;
    static constexpr int LastBackForSale = 18;

    int SelectedWho { 0 };
    int SelectedToSave { 0 };
    int SelectedWhobacks { 0 };
    int SelectedToSaveBacks { 0 };
    int Bought2 { 0 }, Bought3 { 0 }, Bought4 { 0 }, Bought5 { 0 }, Bought6 { 0 }, Bought7 { 0 }, Bought8 { 0 }, Bought9 { 0 };
    int BoughtBack2 { 0 }, BoughtBack3 { 0 }, BoughtBack4 { 0 }, BoughtBack5 { 0 }, BoughtBack6 { 0 }, BoughtBack7 { 0 },
        BoughtBack8 { 0 }, BoughtBack9 { 0 }, BoughtBack10 { 0 }, BoughtBack11 { 0 }, BoughtBack12 { 0 },
        BoughtBack13 { 0 }, BoughtBack14 { 0 }, BoughtBack15 { 0 }, BoughtBack16 { 0 }, BoughtBack17 { 0 },
        BoughtBack18 { 0 };

    // The flag of skin i ("Bought{i}") or background i ("BoughtBack{i}"); nullptr outside the sale range.
    int* boughtSkin(int i);
    int* boughtBack(int i);
};
