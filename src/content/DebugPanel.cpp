#include "DebugPanel.h"

#include "UiBuild.h"

#include "LevelTemplates.h"

#include "game/level/Cheats.h"
#include "game/level/TimerSystem.h"

#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

namespace content {

namespace {

constexpr glm::vec4 kTab { 0.22f, 0.22f, 0.30f, 0.9f };
// Opaque, as the settings card: the scene under the scrim must not show through the input.
constexpr glm::vec4 kCard { 0.16f, 0.17f, 0.32f, 1 };
constexpr glm::vec4 kWarning { 1.0f, 0.45f, 0.45f, 1 };
// Six digits hold every level a QA switch takes; the input refuses more.
constexpr std::size_t kInputLimit = 6;

engine::UiTextInput& levelInput(engine::World& world, engine::GameObject& card)
{
    auto& box = uiObject(world, "DebugLevelInput", card, { 0.5f, 0.5f }, { 0, 90 }, { 560, 120 });
    image(box, palette::kPanelLight);
    auto& input = box.addComponent<engine::UiTextInput>();
    engine::UiText& shown = sizedText(world, "Text", box, "", 60, { 0, 0 }, { 520, 100 });
    shown.outlineWidth = 0;
    input.textDisplay = shown;
    input.textColor = palette::kTextDark;
    input.placeholder = "Level";
    input.characterLimit = kInputLimit;
    return input;
}

// While the panel is open the level's clock waits, as behind every other panel of a level.
void holdsTimer(engine::UiButton& button, TimerSystem* timer, bool hold)
{
    if (!timer)
        return;
    engine::Ref<TimerSystem> held(*timer);
    button.addListener([held, hold] {
        if (held)
            held->StopTimer(hold);
    });
}

}

void buildDebugPanel(engine::World& world, engine::GameObject& canvas, TimerSystem* timer)
{
    engine::UiButton& open = addButton(world, "DebugButton", canvas, "", { 0, 0 }, kTab, { 84, 64 });
    auto& rect = *open.gameObject().getComponent<engine::UiRect>();
    rect.setAnchors({ 0, 1 }, { 0, 1 });
    rect.position = { 46, -330 };
    sizedText(world, "Label", open.gameObject(), "DEV", 28, { 0, 0 }, { 80, 50 });

    auto& panel = addPanel(world, "DebugPanel", canvas, palette::kScrim);
    auto& card = uiObject(world, "Card", panel, { 0.5f, 0.5f }, { 0, 0 }, { 820, 720 });
    image(card, kCard).cornerRadius = 48;
    addText(world, "Title", card, "Debug: play a level", 64, { 0, 250 });
    auto& cheats = card.addComponent<Cheats>();
    engine::UiTextInput& input = levelInput(world, card);
    engine::set(cheats, &Cheats::lastLevel, kOwnLayoutCount);
    engine::UiText& wrong = sizedText(world, "WrongLevel", card, "Levels go from 1 to " + std::to_string(kOwnLayoutCount), 44, { 0, -5 }, { 760, 60 });
    wrong.color = kWarning;
    wrong.gameObject().setActive(false);
    engine::set(cheats, &Cheats::tmpInputField, input);
    engine::set(cheats, &Cheats::wronglvl, wrong.gameObject());
    engine::Ref<engine::GameObject> wrongRef(wrong.gameObject());
    input.onValueChanged.push_back([wrongRef](const std::string&) {
        if (wrongRef)
            wrongRef->setActive(false);
    });

    engine::UiButton& load = addButton(world, "LoadLevelButton", card, "Load level", { 0, -130 }, kButtonGreen, { 500, 120 });
    load.bind(cheats, "LoadThisLevel");
    engine::UiButton& close = addButton(world, "CloseDebugPanel", card, "Close", { 0, -270 }, palette::kButtonQuiet, { 400, 110 });

    engine::Ref<engine::GameObject> panelRef(panel);
    open.addListener([panelRef, wrongRef] {
        if (wrongRef)
            wrongRef->setActive(false);
        if (panelRef)
            panelRef->setActive(true);
    });
    close.addListener([panelRef] {
        if (panelRef)
            panelRef->setActive(false);
    });
    holdsTimer(open, timer, true);
    holdsTimer(close, timer, false);
    panel.setActive(false);
}

}
