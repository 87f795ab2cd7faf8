/*
 * Registers one action per tab name and switches the bar from a three-row table, setting each
 * tab's plain form, opened form and page together.
 */
#include "game/menus/BottomSystem.h"

#include "engine/Log.h"

#include <string>

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object && object->activeSelf() != shown)
        object->setActive(shown);
}

}

BottomSystem::BottomSystem()
{
    // The lambda can keep the bare pointer because it points to a string literal, which lives as
    // long as the program.
    for (const char* tab : { "Shop", "Play", "Skins" })
        expose(std::string("OpenButton ") + tab, [this, tab] { OpenButton(tab); });
}

void BottomSystem::OpenButton(std::string_view whichButton)
{
    // Checked before the loop, since an unknown name would match no row and hide every opened form
    // and page.
    if (whichButton != "Shop" && whichButton != "Play" && whichButton != "Skins") {
        engine::Log::warning("BottomSystem has no tab '" + std::string(whichButton) + "'.");
        return;
    }
    struct Tab {
        std::string_view name;
        const engine::Link<engine::GameObject>& plain;
        const engine::Link<engine::GameObject>& opened;
        const engine::Link<engine::GameObject>& page;
    };
    Tab tabs[] = { { "Shop", ShopButton, OpenedShopButton, ShopPage }, { "Play", PlayButton, OpenedPlayButton, PlayPage },
        { "Skins", SkinsButton, OpenedSkinsButton, SkinsPage } };
    for (Tab& tab : tabs) {
        bool chosen = tab.name == whichButton;
        setShown(tab.opened, chosen);
        setShown(tab.plain, !chosen);
        setShown(tab.page, chosen);
    }
}
