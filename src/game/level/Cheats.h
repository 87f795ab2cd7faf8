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

    engine::Ref<engine::UiTextInput> tmpInputField;
    engine::Ref<engine::GameObject> wronglvl;
    int lastLevel { 100 };

    void LoadThisLevel();
};
