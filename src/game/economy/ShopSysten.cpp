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
    for (int i = 0; i < SkinCount; ++i)
        expose("SelectWho " + std::to_string(i), [this, i] { SelectWho(i); });
    for (int i = 0; i < BackCount; ++i)
        expose("SelectWhoInbacks " + std::to_string(i), [this, i] { SelectWhoInbacks(i); });
    expose("BuyIt", &ShopSysten::BuyIt);
    expose("BuyItBacks", &ShopSysten::BuyItBacks);
}

int* ShopSysten::boughtSkin(int i)
{
    int* flags[] = { &Bought2, &Bought3, &Bought4, &Bought5, &Bought6, &Bought7, &Bought8, &Bought9 };
    if (i < FirstSkinForSale || i > LastSkinForSale)
        return nullptr;
    return flags[i - FirstSkinForSale];
}

int* ShopSysten::boughtBack(int i)
{
    int* flags[] = { &BoughtBack2, &BoughtBack3, &BoughtBack4, &BoughtBack5, &BoughtBack6, &BoughtBack7,
        &BoughtBack8, &BoughtBack9, &BoughtBack10, &BoughtBack11, &BoughtBack12, &BoughtBack13, &BoughtBack14,
        &BoughtBack15, &BoughtBack16, &BoughtBack17, &BoughtBack18 };
    if (i < FirstBackForSale || i > LastBackForSale)
        return nullptr;
    return flags[i - FirstBackForSale];
}

int* ShopSysten::costSkin(int i)
{
    int* prices[] = { &Cost2, &Cost3, &Cost4, &Cost5, &Cost6, &Cost7, &Cost8, &Cost9 };
    if (i < FirstSkinForSale || i > LastSkinForSale)
        return nullptr;
    return prices[i - FirstSkinForSale];
}

int* ShopSysten::costBack(int i)
{
    int* prices[] = { &backsCost2, &backsCost3, &backsCost4, &backsCost5, &backsCost6, &backsCost7, &backsCost8,
        &backsCost9, &backsCost10, &backsCost11, &backsCost12, &backsCost13, &backsCost14, &backsCost15,
        &backsCost16, &backsCost17, &backsCost18 };
    if (i < FirstBackForSale || i > LastBackForSale)
        return nullptr;
    return prices[i - FirstBackForSale];
}

int ShopSysten::GetCost(int index)
{
    int* price = costSkin(index + 1);
    return price ? *price : 0;
}

bool ShopSysten::IsBought(int index)
{
    int* owned = boughtSkin(index + 1);
    return owned && *owned == 1;
}

int ShopSysten::GetBackCost(int index)
{
    int* price = costBack(index + 1);
    return price ? *price : 0;
}

bool ShopSysten::IsBackBought(int index)
{
    int* owned = boughtBack(index + 1);
    return owned && *owned == 1;
}

void ShopSysten::SelectWho(int who)
{
    SelectedWho = who;
    if (CoilixAnimation)
        CoilixAnimation->play("OpenCoilix");
}

void ShopSysten::SelectWhoInbacks(int who)
{
    SelectedWhobacks = who;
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
    moveOnto(Selected, buttonsPos, SelectedWho);
    moveOnto(Selectedbacks, buttonsPosbacks, SelectedWhobacks);
    if (SelectedWho >= 0 && SelectedWho < SkinCount) {
        for (std::size_t i = 0; i < Springs.size(); ++i)
            setShown(Springs[i], static_cast<int>(i) == SelectedWho);
        writePrice(cost_Inside, GetCost(SelectedWho));
        bool owned = SelectedWho == 0 || IsBought(SelectedWho);
        if (owned)
            SelectedToSave = SelectedWho;
        setShown(SelectedNow, owned);
        setShown(Buy, !owned);
    }
    int w = SelectedWhobacks;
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
    if (owned && w >= 1)
        SelectedToSaveBacks = w;
    setShown(SelectedNowbacks, owned);
    setShown(Buybacks, !owned);
}

void ShopSysten::UpdateLocks()
{
    for (int i = 1; i < SkinCount; ++i) {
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
    if (SelectedWho < 1 || SelectedWho > 8) {
        engine::Log::warning("SelectedWho is out of range.");
        return;
    }
    buy(SelectedWho, boughtSkin(SelectedWho + 1), costSkin(SelectedWho + 1));
}

void ShopSysten::BuyItBacks()
{
    if (SelectedWhobacks < 1 || SelectedWhobacks > 17) {
        engine::Log::warning("SelectedWhobacks is out of range.");
        return;
    }
    buy(SelectedWhobacks, boughtBack(SelectedWhobacks + 1), costBack(SelectedWhobacks + 1));
}

bool ShopSysten::buy(int index, int* owned, int* price)
{
    bool bought = false;
    if (!moneySystem) {
        engine::Log::warning("ShopSysten has no MoneySystem; item {0} is not sold.", index);
    } else if (moneySystem->Money >= static_cast<float>(*price)) {
        moneySystem->Money -= static_cast<float>(*price);
        *owned = 1;
        bought = true;
    } else {
        setShown(MoneyPanel, true);
    }
    saveMenu();
    return bought;
}

void ShopSysten::saveMenu()
{
    engine::GameObject* object = world().find("PlayerPrefsSaver");
    auto* saver = object ? object->getComponent<PlayerPrefsSaver>() : nullptr;
    if (!saver) {
        engine::Log::warning("ShopSysten found no PlayerPrefsSaver; the purchase is saved at the next save.");
        return;
    }
    saver->Save();
}
