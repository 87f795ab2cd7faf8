/*
 * Runs the shop from a few fields: the indexes on view, the indexes in use and two arrays of
 * ownership flags. Button calls and the saver's restore only change these fields, and update()
 * redraws markers, previews, prices and locks from them every frame, so no caller has to refresh
 * the screen. A purchase goes through buy(), which sets the flag by reference and then asks the
 * saver to save. Indexes count from 0 while items for sale count from 2, so the getters add one
 * before the lookup.
 */
#include "game/economy/ShopSysten.h"

#include "game/economy/MoneySystem.h"
#include "game/state/PlayerPrefsSaver.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

// Puts a marker where a button is: on the canvas by its rectangle, in the world by its position.
void moveOnto(const engine::Ref<engine::GameObject>& marker, const std::vector<engine::Ref<engine::GameObject>>& places, int index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An unlinked or unlisted button leaves the marker where it is.
    if (!marker || index < 0 || static_cast<std::size_t>(index) >= places.size() || !places[static_cast<std::size_t>(index)])
        return;
    engine::GameObject& place = *places[static_cast<std::size_t>(index)];
    auto* markerRect = marker->getComponent<engine::UiRect>();
    auto* placeRect = place.getComponent<engine::UiRect>();
    if (markerRect && placeRect) {
        markerRect->setAnchors(placeRect->anchorMin, placeRect->anchorMax);
        markerRect->position = placeRect->position;
        return;
    }
    marker->transform().setPosition(place.transform().position());
}

void writePrice(const engine::Ref<engine::UiText>& text, int price)
{
    if (text)
        text->text = std::to_string(price);
}

}

ShopSysten::ShopSysten()
{
    // Each action name carries its index, so a button can pick an item without an argument; `i` is
    // captured by value because the lambda outlives the loop.
    for (int i = 0; i < SkinCount; ++i)
        expose("SelectWho " + std::to_string(i), [this, i] { SelectWho(i); });
    for (int i = 0; i < BackCount; ++i)
        expose("SelectWhoInbacks " + std::to_string(i), [this, i] { SelectWhoInbacks(i); });
    expose("BuyIt", &ShopSysten::BuyIt);
    expose("BuyItBacks", &ShopSysten::BuyItBacks);
}

namespace {

// The entry of item number `item` in an array of the items first..; nullptr outside it.
template<class T, std::size_t N>
T* itemIn(std::array<T, N>& items, int first, int item)
{
    if (item < first || item >= first + static_cast<int>(N))
        return nullptr;
    // With first 2 and eight entries, items 2 to 9 map to slots 0 to 7.
    return &items[static_cast<std::size_t>(item - first)];
}

template<class T, std::size_t N>
T itemOr0(const std::array<T, N>& items, int first, int item)
{
    if (item < first || item >= first + static_cast<int>(N))
        return 0;
    return items[static_cast<std::size_t>(item - first)];
}

}

int ShopSysten::boughtSkin(int item) const
{
    return itemOr0(m_bought, FirstSkinForSale, item);
}

int ShopSysten::boughtBack(int item) const
{
    return itemOr0(m_boughtBack, FirstBackForSale, item);
}

void ShopSysten::restoreBoughtSkin(int item, int owned)
{
    if (int* flag = itemIn(m_bought, FirstSkinForSale, item))
        *flag = owned;
}

void ShopSysten::restoreBoughtBack(int item, int owned)
{
    if (int* flag = itemIn(m_boughtBack, FirstBackForSale, item))
        *flag = owned;
}

void ShopSysten::restoreInUse(int skin, int background)
{
    // The view is set too: left at 0, the next refresh would take the free skin as owned and put
    // it in use instead of the restored one.
    m_selectedToSave = m_selectedWho = skin;
    m_selectedToSaveBacks = m_selectedWhobacks = background;
}

int ShopSysten::GetCost(int index) const
{
    // Index 3 is item 4, which sits in slot 2. Index 0 becomes item 1, outside the sale range, and
    // gives 0.
    return itemOr0(*Cost, FirstSkinForSale, index + 1);
}

bool ShopSysten::IsBought(int index) const
{
    return boughtSkin(index + 1) == 1;
}

int ShopSysten::GetBackCost(int index) const
{
    return itemOr0(*backsCost, FirstBackForSale, index + 1);
}

bool ShopSysten::IsBackBought(int index) const
{
    return boughtBack(index + 1) == 1;
}

void ShopSysten::SelectWho(int who)
{
    m_selectedWho = who;
    if (CoilixAnimation)
        CoilixAnimation->play("OpenCoilix");
}

void ShopSysten::SelectWhoInbacks(int who)
{
    m_selectedWhobacks = who;
    if (CoilixAnimation)
        CoilixAnimation->play("OpenNewMap");
}

void ShopSysten::update()
{
    UpdateSelection();
    UpdateLocks();
}

void ShopSysten::UpdateSelection()
{
    moveOnto(Selected, buttonsPos, m_selectedWho);
    moveOnto(Selectedbacks, buttonsPosbacks, m_selectedWhobacks);
    if (m_selectedWho >= 0 && m_selectedWho < SkinCount) {
        for (std::size_t i = 0; i < Springs.size(); ++i)
            setShown(Springs[i], static_cast<int>(i) == m_selectedWho);
        writePrice(cost_Inside, GetCost(m_selectedWho));
        bool owned = m_selectedWho == 0 || IsBought(m_selectedWho);
        if (owned)
            m_selectedToSave = m_selectedWho;
        setShown(SelectedNow, owned);
        setShown(Buy, !owned);
    }
    int w = m_selectedWhobacks;
    // The bound is the number of materials, not BackCount, because `w` indexes that list below;
    // outside it the rest of the background refresh is skipped.
    if (w < 0 || static_cast<std::size_t>(w) >= materials->size()) {
        engine::Log::warning("SelectedWhobacks is out of range.");
        return;
    }
    if (mesh)
        mesh->setMaterial((*materials)[static_cast<std::size_t>(w)]);
    for (std::size_t i = 0; i < BackPreviews.size(); ++i)
        setShown(BackPreviews[i], static_cast<int>(i) == w);
    if (w >= 1)
        writePrice(cost_Insidebacks, GetBackCost(w));
    bool owned = w == 0 || IsBackBought(w);
    // Viewing background 0 keeps the last owned one remembered: after 5 and then 0, the field
    // still holds 5 while backgroundInUse() gives 0.
    if (owned && w >= 1)
        m_selectedToSaveBacks = w;
    setShown(SelectedNowbacks, owned);
    setShown(Buybacks, !owned);
}

void ShopSysten::UpdateLocks()
{
    for (int i = 1; i < SkinCount; ++i) {
        // Index 0 has no lock, so skin 1 uses locks[0]; a list shorter than the skins is allowed.
        auto lock = static_cast<std::size_t>(i - 1);
        if (lock < locks.size())
            setShown(locks[lock], !IsBought(i));
    }
    // Locks of unowned backgrounds keep the state the scene gave them.
    for (int i = 1; i < BackCount; ++i) {
        auto lock = static_cast<std::size_t>(i - 1);
        if (lock < locksbacks.size() && IsBackBought(i))
            setShown(locksbacks[lock], false);
    }
}

void ShopSysten::BuyIt()
{
    if (m_selectedWho < 1 || m_selectedWho > 8) {
        engine::Log::warning("SelectedWho is out of range.");
        return;
    }
    // The range check above makes the dereference valid: indexes 1 to 8 are items 2 to 9, and each
    // has a slot.
    buy(m_selectedWho, *itemIn(m_bought, FirstSkinForSale, m_selectedWho + 1), GetCost(m_selectedWho));
}

void ShopSysten::BuyItBacks()
{
    if (m_selectedWhobacks < 1 || m_selectedWhobacks > 17) {
        engine::Log::warning("SelectedWhobacks is out of range.");
        return;
    }
    buy(m_selectedWhobacks, *itemIn(m_boughtBack, FirstBackForSale, m_selectedWhobacks + 1), GetBackCost(m_selectedWhobacks));
}

bool ShopSysten::buy(int index, int& owned, int price)
{
    bool bought = false;
    if (!moneySystem) {
        engine::Log::warning("ShopSysten has no MoneySystem; item {0} is not sold.", index);
    } else if (moneySystem->Money >= static_cast<float>(price)) {
        // Having exactly the price is enough: 200 coins at price 200 leave 0.
        moneySystem->Money -= static_cast<float>(price);
        owned = 1;
        bought = true;
    } else {
        setShown(MoneyPanel, true);
    }
    // Saving comes after both the charge and the flag, so one save can hold the two together.
    saveMenu();
    return bought;
}

void ShopSysten::saveMenu()
{
    engine::GameObject* object = world().find("PlayerPrefsSaver");
    auto* saver = object ? object->getComponent<PlayerPrefsSaver>() : nullptr;
    // Nothing is undone without a saver: the coins and the flag stay changed in memory.
    if (!saver) {
        engine::Log::warning("ShopSysten found no PlayerPrefsSaver; the purchase is saved at the next save.");
        return;
    }
    saver->Save();
}
