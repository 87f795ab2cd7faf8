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

    engine::Link<engine::GameObject> ShopButton;
    engine::Link<engine::GameObject> PlayButton;
    engine::Link<engine::GameObject> SkinsButton;
    engine::Link<engine::GameObject> OpenedShopButton;
    engine::Link<engine::GameObject> OpenedPlayButton;
    engine::Link<engine::GameObject> OpenedSkinsButton;
    engine::Link<engine::GameObject> ShopPage;
    engine::Link<engine::GameObject> PlayPage;
    engine::Link<engine::GameObject> SkinsPage;

    static auto links()
    {
        using T = BottomSystem;
        return engine::links(engine::optional("ShopButton", &T::ShopButton),
            engine::optional("PlayButton", &T::PlayButton),
            engine::optional("SkinsButton", &T::SkinsButton),
            engine::optional("OpenedShopButton", &T::OpenedShopButton),
            engine::optional("OpenedPlayButton", &T::OpenedPlayButton),
            engine::optional("OpenedSkinsButton", &T::OpenedSkinsButton),
            engine::optional("ShopPage", &T::ShopPage),
            engine::optional("PlayPage", &T::PlayPage),
            engine::optional("SkinsPage", &T::SkinsPage));
    }

    void OpenButton(std::string_view whichButton);
};
