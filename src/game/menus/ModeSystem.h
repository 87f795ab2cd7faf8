// ModeSystem: the main menu's difficulty choice ("normal", "pro", "expert", stored under "Mode"); shows the
// object of the chosen mode and hides the other two. A mode never chosen shows as "normal".
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <string_view>

class ModeSystem final : public engine::Component {
public:
    ModeSystem();

    engine::Link<engine::GameObject> mode1;
    engine::Link<engine::GameObject> mode2;
    engine::Link<engine::GameObject> mode3;

    static auto links()
    {
        using T = ModeSystem;
        return engine::links(engine::optional("mode1", &T::mode1),
            engine::optional("mode2", &T::mode2),
            engine::optional("mode3", &T::mode3));
    }

    void SelectMode(std::string_view mode);

    void awake() override;

private:
    void show(std::string_view mode);
};
