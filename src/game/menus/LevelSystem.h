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

    engine::Link<engine::UiText> text1;
    engine::Link<engine::UiText> text2;
    engine::Link<engine::UiText> text3;
    engine::Link<engine::UiText> text4;
    engine::Link<engine::UiText> text5;
    engine::Link<engine::UiText> text6;
    engine::Link<engine::UiText> text7;
    engine::Link<engine::UiText> text8;
    engine::Link<engine::UiText> text9;
    engine::Link<engine::UiText> text10;

    static auto links()
    {
        using T = LevelSystem;
        return engine::links(engine::optional("text1", &T::text1),
            engine::optional("text2", &T::text2),
            engine::optional("text3", &T::text3),
            engine::optional("text4", &T::text4),
            engine::optional("text5", &T::text5),
            engine::optional("text6", &T::text6),
            engine::optional("text7", &T::text7),
            engine::optional("text8", &T::text8),
            engine::optional("text9", &T::text9),
            engine::optional("text10", &T::text10));
    }

    int Level { 0 };

    // An empty name logs "Scene name is invalid!" and loads nothing.
    void LoadLoadingScene(std::string_view sceneName);

    void awake() override;
};
