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

    engine::Ref<engine::GameObject> mode1, mode2, mode3;

    void SelectMode(std::string_view mode);

    void awake() override;

private:
    void show(std::string_view mode);
};
