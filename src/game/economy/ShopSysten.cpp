#include "game/economy/ShopSysten.h"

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
