// Cheats: the debug panel's level input: a whole number from 1 to `lastLevel` (the levels with a layout of
// their own) becomes "MyLevel" and the scene reloads; text that is no number logs "Invalid level input"; a number out of range shows `wronglvl`.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiTextInput.h"

class Cheats final : public engine::Component {
public:
    Cheats();

    engine::Link<engine::UiTextInput> tmpInputField;
    engine::Link<engine::GameObject> wronglvl;
    // The last level the input takes: the levels with a layout of their own.
    engine::Setting<int> lastLevel;

    static auto links()
    {
        using T = Cheats;
        return engine::links(engine::required("tmpInputField", &T::tmpInputField),
            engine::required("wronglvl", &T::wronglvl),
            engine::setting("lastLevel", &T::lastLevel, 100));
    }

    void LoadThisLevel();
};
