// hardLevelSystem: red badges on the hard levels of the main menu's level map, placed once on the first
// frame under the scene object "RedHardLevelsplace" at the position of each hard label's parent.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/UiText.h"

#include <vector>

class LevelSystem;

class hardLevelSystem final : public engine::Component {
public:
    hardLevelSystem();

    std::vector<engine::Ref<engine::UiText>> texts;
    engine::Template HardLevelObj;
    engine::Ref<engine::GameObject> MainBlur;
    engine::Ref<LevelSystem> levelSystem;
    bool once { false };

    void update() override;

private:
    void placeBadges();
};
