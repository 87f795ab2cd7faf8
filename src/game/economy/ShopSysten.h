// ShopSysten: the main menu's shop of spring skins (indexes 0..8) and backgrounds (0..17): prices, ownership,
// the item on view and the item in use, the previews and the buy controls.
//
// Index 0 is free and always owned; index i >= 1 is item i + 1 in the names of keys and prices (index 3 is
// item 4: "Bought4", `Cost` of item 4). Ownership and prices are arrays by item number, kept under the
// numbered keys of the key table ("Bought2" … "Bought9", "BoughtBack2" … "BoughtBack18"). Picking an item (`SelectWho`, `SelectWhoInbacks`) only sets what is on view; the refresh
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

#include <array>
#include <cstddef>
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

    static constexpr std::size_t SkinsForSale = LastSkinForSale - FirstSkinForSale + 1;
    static constexpr std::size_t BacksForSale = LastBackForSale - FirstBackForSale + 1;
    // Prices of items FirstSkinForSale.. and FirstBackForSale.., in order.
    using SkinPrices = std::array<int, SkinsForSale>;
    using BackPrices = std::array<int, BacksForSale>;

    engine::Setting<SkinPrices> Cost;
    engine::Setting<BackPrices> backsCost;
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
        return engine::links(engine::setting("Cost", &T::Cost, SkinPrices {}),
            engine::setting("backsCost", &T::backsCost, BackPrices {}),
            engine::required("moneySystem", &T::moneySystem),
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
    // The skin and background on view and in use (indexes); the saver restores them as one: on view is in use.
    int SelectedWho() const { return m_selectedWho; }
    int SelectedToSave() const { return m_selectedToSave; }
    int SelectedWhobacks() const { return m_selectedWhobacks; }
    int SelectedToSaveBacks() const { return m_selectedToSaveBacks; }
    void restoreInUse(int skin, int background);
    // The background in use as the menu saver stores it: the free one whenever it is on view.
    int backgroundInUse() const { return m_selectedWhobacks == 0 ? 0 : m_selectedToSaveBacks; }
    // Price of spring skin index 1..8; 0 otherwise.
    int GetCost(int index) const;
    // Whether spring skin index 1..8 is owned; false otherwise, index 0 included.
    bool IsBought(int index) const;
    int GetBackCost(int index) const;
    bool IsBackBought(int index) const;
    void UpdateSelection();
    void UpdateLocks();

    // Ownership by item number ("Bought{i}", "BoughtBack{i}"): 1 owned, 0 not; 0 outside the sale range. The
    // saver restores what the store holds; a set outside the sale range is ignored.
    int boughtSkin(int item) const;
    int boughtBack(int item) const;
    void restoreBoughtSkin(int item, int owned);
    void restoreBoughtBack(int item, int owned);

    void update() override;

private:
    bool buy(int index, int& owned, int price);
    void saveMenu();

    int m_selectedWho { 0 };
    int m_selectedToSave { 0 };
    int m_selectedWhobacks { 0 };
    int m_selectedToSaveBacks { 0 };
    std::array<int, SkinsForSale> m_bought {};
    std::array<int, BacksForSale> m_boughtBack {};
};
