/*
 * Builds a small tab on the canvas and the card it opens, where a level number is typed and handed
 * to a Cheats component that lives on the card. The input and the warning text are wired into
 * Cheats, whose LoadThisLevel runs on the load button's press. The listeners keep Refs to the
 * card, the warning and the timer, and each press or edit tests its Ref before using it.
 */
#include "DebugPanel.h"

#include "PanelLayout.h"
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
constexpr glm::vec4 kWarning { 1.0f, 0.45f, 0.45f, 1 };
// Six digits hold every level a QA switch takes; the input refuses more.
constexpr std::size_t kInputLimit = 6;

engine::UiTextInput& levelInput(engine::World& world, engine::GameObject& body)
{
    auto& box = uiObject(world, "DebugLevelInput", body, { 0.5f, 0.5f }, { 0, 0 }, { 560, 120 });
    image(box, palette::kPanelLight);
    auto& input = box.addComponent<engine::UiTextInput>();
    engine::UiText& shown = sizedText(world, "Text", box, "", 60, { 0, 0 }, { 520, 100 });
    shown.outlineWidth = 0;
    // The input shows its content through this separate text object, which starts empty.
    input.textDisplay = shown;
    input.textColor = palette::kTextDark;
    input.placeholder = "Level";
    input.placeholderColor = { 0.35f, 0.36f, 0.42f, 1 };
    input.characterLimit = kInputLimit;
    return input;
}

// While the panel is open the level's clock waits, as behind every other panel of a level.
void holdsTimer(engine::UiButton& button, TimerSystem* timer, bool hold)
{
    // The timer is optional: without one the button gets no extra listener and only shows or hides
    // the panel.
    if (!timer)
        return;
    // The listener may outlive the timer, so it holds a Ref and tests it at each press instead of
    // keeping the raw pointer.
    engine::Ref<TimerSystem> held(*timer);
    button.addListener([held, hold] {
        if (held)
            held->StopTimer(hold);
    });
}

}

void buildDebugPanel(engine::World& world, engine::GameObject& canvas, TimerSystem* timer)
{
    engine::UiButton& open = addButton(world, "DebugButton", canvas, "", { 0, 0 }, kTab, { 100, 100 });
    auto& rect = *open.gameObject().getComponent<engine::UiRect>();
    rect.setAnchors({ 0, 1 }, { 0, 1 });
    rect.position = { 58, -380 };
    sizedText(world, "Label", open.gameObject(), "DEV", 30, { 0, 0 }, { 92, 60 });

    Panel panel = buildPanel(world, "DebugPanel", canvas, "Debug: play a level");
    auto& cheats = panel.card->addComponent<Cheats>();
    engine::UiTextInput& input = levelInput(world, *panel.body);
    // The same count sets the cheat's last level and the number in the warning text, so the two
    // stay in step.
    engine::set(cheats, &Cheats::lastLevel, kOwnLayoutCount);
    engine::UiText& wrong = bodyText(world, *panel.body, "WrongLevel", "Levels go from 1 to " + std::to_string(kOwnLayoutCount), 44, 1);
    wrong.color = kWarning;
    wrong.gameObject().setActive(false);
    engine::set(cheats, &Cheats::tmpInputField, input);
    engine::set(cheats, &Cheats::wronglvl, wrong.gameObject());
    engine::Ref<engine::GameObject> wrongRef(wrong.gameObject());
    input.onValueChanged.push_back([wrongRef](const std::string&) {
        if (wrongRef)
            wrongRef->setActive(false);
    });

    primaryAction(world, *panel.actions, "LoadLevelButton", "Load level").bind(cheats, "LoadThisLevel");
    engine::UiButton& close = wayOut(world, *panel.actions, "CloseDebugPanel", "Close");

    engine::Ref<engine::GameObject> panelRef(*panel.backdrop);
    open.addListener([panelRef, wrongRef] {
        // Closing hides only the card and leaves the warning's own active flag alone, so a warning
        // from the last visit has to be cleared here.
        if (wrongRef)
            wrongRef->setActive(false);
        if (panelRef)
            panelRef->setActive(true);
    });
    close.addListener([panelRef] {
        if (panelRef)
            panelRef->setActive(false);
    });
    // A second listener on each button: opening passes true to StopTimer and closing passes false.
    // The two must stay paired, or the clock would not be released when the card closes.
    holdsTimer(open, timer, true);
    holdsTimer(close, timer, false);
}

}
