// MoneySystem: the coin balance of a scene and its counter.
//
// Coins are whole numbers carried in a float. Every payment or charge changes `Money` here; only the savers
// copy it to and from the store ("Money"). Each frame the counter shows the shortest text of the value, and
// it does from the moment the scene is made (the saver, made before it, has loaded the balance by then), so
// the first frame drawn never shows a blank or 0 counter.
#pragma once

#include "game/state/FirstRunValues.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class MoneySystem final : public engine::Component {
public:
    float Money { FirstRunValues::Money };
    engine::Link<engine::UiText> money_Text;

    static auto links()
    {
        using T = MoneySystem;
        return engine::links(engine::optional("money_Text", &T::money_Text));
    }

    void awake() override;
    void update() override;

private:
    void show();
};
