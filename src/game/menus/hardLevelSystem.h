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

    engine::LinkList<engine::UiText> texts;
    engine::Setting<engine::Template> HardLevelObj;
    engine::Link<engine::GameObject> MainBlur;
    engine::Link<LevelSystem> levelSystem;

    static auto links()
    {
        using T = hardLevelSystem;
        return engine::links(engine::required("levelSystem", &T::levelSystem),
            engine::required("texts", &T::texts),
            engine::required("MainBlur", &T::MainBlur),
            engine::setting("HardLevelObj", &T::HardLevelObj));
    }

    bool once { false };

    void update() override;

private:
    void placeBadges();
};
