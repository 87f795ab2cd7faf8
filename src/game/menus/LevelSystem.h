// LevelSystem: the main menu's level map: ten labels counting up from the current level, and scene loads
// by name from menu controls.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

#include <string_view>

class LevelSystem final : public engine::Component {
public:
    LevelSystem();

    engine::Ref<engine::UiText> text1, text2, text3, text4, text5, text6, text7, text8, text9, text10;
    int Level { 0 };

    // An empty name logs "Scene name is invalid!" and loads nothing.
    void LoadLoadingScene(std::string_view sceneName);

    void awake() override;
};
