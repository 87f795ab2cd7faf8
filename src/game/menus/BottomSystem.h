// BottomSystem: the main menu's bottom bar of three tabs, "Shop", "Play" and "Skins".
//
// `OpenButton(which)` shows the opened form of the chosen tab in place of its plain form and the plain form
// of the two others. Each tab may also carry the page it opens (`ShopPage`, `PlayPage`, `SkinsPage`), shown
// with its opened form and hidden otherwise; a tab the scene leaves empty is skipped. An unknown name logs a
// warning and changes nothing.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string_view>

class BottomSystem final : public engine::Component {
public:
    BottomSystem();

    engine::Ref<engine::GameObject> ShopButton, PlayButton, SkinsButton;
    engine::Ref<engine::GameObject> OpenedShopButton, OpenedPlayButton, OpenedSkinsButton;
    engine::Ref<engine::GameObject> ShopPage, PlayPage, SkinsPage;

    void OpenButton(std::string_view whichButton);
};
