// ShopSysten: the main menu's shop of spring skins (indexes 0..8) and backgrounds (0..17): prices, ownership,
// the item on view and the item in use, the previews and the buy controls.
//
// Index 0 is free and always owned; index i >= 1 is item i + 1 in the names of fields and keys (index 3 is
// `Bought4`, `Cost4`). Picking an item (`SelectWho`, `SelectWhoInbacks`) only sets what is on view; the refresh
// each frame then moves the markers, shows the preview and the price, and makes an owned item on view the
// one in use, so the choice in use changes only when an owned item is viewed. Buying charges `moneySystem`,
// or shows `MoneyPanel` when coins are short; either way the menu saver ("PlayerPrefsSaver") saves at once.
// Ownership only grows.
//
//   item on view      owned?   in use becomes   shows
//   skin i            yes      i                `SelectedNow`  (badge "in use")
//   skin i            no       unchanged        `Buy` with the price in `cost_Inside`
//   background 0      yes      unchanged (*)    `SelectedNowbacks`
//   background w >= 1 yes / no as for skins, with the `...backs` fields
//   (*) the menu saver stores "BackGroundSkin" = 0 whenever background 0 is on view.
#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ui/UiText.h"

#include <vector>

class MoneySystem;

class ShopSysten final : public engine::Component {
public:
    ShopSysten();

    static constexpr int SkinCount = 9;
    static constexpr int BackCount = 18;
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
    int Cost2 { 0 }, Cost3 { 0 }, Cost4 { 0 }, Cost5 { 0 }, Cost6 { 0 }, Cost7 { 0 }, Cost8 { 0 }, Cost9 { 0 };
    int backsCost2 { 0 }, backsCost3 { 0 }, backsCost4 { 0 }, backsCost5 { 0 }, backsCost6 { 0 }, backsCost7 { 0 },
        backsCost8 { 0 }, backsCost9 { 0 }, backsCost10 { 0 }, backsCost11 { 0 }, backsCost12 { 0 }, backsCost13 { 0 },
        backsCost14 { 0 }, backsCost15 { 0 }, backsCost16 { 0 }, backsCost17 { 0 }, backsCost18 { 0 };

    engine::LinkList<engine::GameObject> Springs;
    engine::Setting<std::vector<engine::MaterialRef>> materials;
    engine::Link<engine::MeshRenderer> mesh;
    // The scenery of each background over `mesh`, by index; only the one on view shows (may be empty).
    engine::LinkList<engine::GameObject> BackPreviews;
    engine::LinkList<engine::GameObject> buttonsPos;
    engine::LinkList<engine::GameObject> buttonsPosbacks;
    engine::Link<engine::GameObject> Selected;
    engine::Link<engine::GameObject> Selectedbacks;
    engine::LinkList<engine::GameObject> locks;
    engine::LinkList<engine::GameObject> locksbacks;
    engine::Link<engine::GameObject> SelectedNow;
    engine::Link<engine::GameObject> SelectedNowbacks;
    engine::Link<engine::GameObject> Buy;
    engine::Link<engine::GameObject> Buybacks;
    engine::Link<engine::UiText> cost_Inside;
    engine::Link<engine::UiText> cost_Insidebacks;
    engine::Link<engine::Animation> CoilixAnimation;
    engine::Link<MoneySystem> moneySystem;
    engine::Link<engine::GameObject> MoneyPanel;

    static auto links()
    {
        using T = ShopSysten;
        return engine::links(engine::required("moneySystem", &T::moneySystem),
            engine::required("MoneyPanel", &T::MoneyPanel),
            engine::required("mesh", &T::mesh),
            engine::required("Buy", &T::Buy),
            engine::required("Buybacks", &T::Buybacks),
            engine::required("SelectedNow", &T::SelectedNow),
            engine::required("SelectedNowbacks", &T::SelectedNowbacks),
            engine::required("Springs", &T::Springs),
            engine::required("buttonsPos", &T::buttonsPos),
            engine::required("buttonsPosbacks", &T::buttonsPosbacks),
            engine::setting("materials", &T::materials),
            engine::optional("BackPreviews", &T::BackPreviews),
            engine::optional("Selected", &T::Selected),
            engine::optional("Selectedbacks", &T::Selectedbacks),
            engine::optional("locks", &T::locks),
            engine::optional("locksbacks", &T::locksbacks),
            engine::optional("cost_Inside", &T::cost_Inside),
            engine::optional("cost_Insidebacks", &T::cost_Insidebacks),
            engine::optional("CoilixAnimation", &T::CoilixAnimation));
    }

    void SelectWho(int who);
    void SelectWhoInbacks(int who);
    void BuyIt();
    void BuyItBacks();
    // The background in use as the menu saver stores it: the free one whenever it is on view.
    int backgroundInUse() const { return SelectedWhobacks == 0 ? 0 : SelectedToSaveBacks; }
    // Price of spring skin index 1..8; 0 otherwise.
    int GetCost(int index);
    // Whether spring skin index 1..8 is owned; false otherwise, index 0 included.
    bool IsBought(int index);
    int GetBackCost(int index);
    bool IsBackBought(int index);
    void UpdateSelection();
    void UpdateLocks();

    // The fields by item number ("Bought{i}", "BoughtBack{i}", "Cost{i}", "backsCost{i}"); nullptr outside the
    // sale range.
    int* boughtSkin(int i);
    int* boughtBack(int i);
    int* costSkin(int i);
    int* costBack(int i);

    void update() override;

private:
    bool buy(int index, int* owned, int* price);
    void saveMenu();
};
