#include "SettingsPanel.h"

#include "UiBuild.h"

#include "game/menus/BackButtonHandler.h"
#include "game/menus/CheckSound.h"
#include "game/menus/ClickSound.h"
#include "game/menus/SetFps.h"
#include "game/menus/SettingsSystem.h"
#include "game/level/TimerSystem.h"

#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <string>

namespace content {

namespace {

constexpr glm::vec4 kDim { 0.03f, 0.03f, 0.08f, 0.72f };
constexpr glm::vec4 kCard { 0.16f, 0.17f, 0.32f, 1 };
constexpr glm::vec4 kOn { 0.25f, 0.72f, 0.35f, 1 };
constexpr glm::vec4 kOff { 0.42f, 0.42f, 0.5f, 1 };
constexpr glm::vec4 kClose { 0.9f, 0.45f, 0.2f, 1 };

engine::GameObject& card(engine::World& world, engine::GameObject& panel, glm::vec2 size)
{
    auto& object = uiObject(world, "Card", panel, { 0.5f, 0.5f }, { 0, 0 }, size);
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::RoundedRectangle;
    image.cornerRadius = 48;
    image.color = kCard;
    return object;
}

engine::GameObject& pill(engine::World& world, const char* name, engine::GameObject& parent, const char* text, glm::vec4 color,
    glm::vec2 at)
{
    auto& object = uiObject(world, name, parent, { 0.5f, 0.5f }, at, { 130, 70 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::RoundedRectangle;
    image.cornerRadius = 35;
    image.color = color;
    image.raycastTarget = false;
    engine::UiText& label = addText(world, "Label", object, text, 40);
    label.gameObject().getComponent<engine::UiRect>()->size = { 130, 64 };
    return object;
}

struct Switch {
    engine::UiButton* button;
    engine::GameObject* on;
    engine::GameObject* off;
    engine::UiSlider* slider;
};

// One row: the label on the left; on the right the state ("On" / "Off") and a slider drawn as a toggle, under
// an invisible button that takes the tap for the whole switch.
Switch switchRow(engine::World& world, engine::GameObject& parent, const char* name, const char* label, float y)
{
    engine::UiText& text = addText(world, (std::string(name) + "Label").c_str(), parent, label, 56, { -150, y });
    text.gameObject().getComponent<engine::UiRect>()->size = { 460, 90 };
    text.align = engine::TextAlign::Left;
    Switch row {};
    row.on = &pill(world, "On", parent, "On", kOn, { 135, y });
    row.off = &pill(world, "Off", parent, "Off", kOff, { 135, y });
    auto& sliderObject = uiObject(world, "Toggle", parent, { 0.5f, 0.5f }, { 310, y }, { 120, 60 });
    auto& slider = sliderObject.addComponent<engine::UiSlider>();
    slider.interactable = false;
    row.slider = &slider;
    auto& hit = uiObject(world, name, parent, { 0.5f, 0.5f }, { 230, y }, { 300, 110 });
    hit.addComponent<engine::UiImage>().color = { 0, 0, 0, 0 };
    row.button = &hit.addComponent<engine::UiButton>();
    return row;
}

void hideOnClick(engine::UiButton& button, engine::GameObject& target)
{
    engine::Ref<engine::GameObject> ref(target);
    button.addListener([ref] {
        if (ref)
            ref->setActive(false);
    });
}

}

void opens(engine::UiButton& button, engine::GameObject& target)
{
    engine::Ref<engine::GameObject> ref(target);
    button.addListener([ref] {
        if (ref)
            ref->setActive(true);
    });
}

engine::GameObject& buildPopup(engine::World& world, engine::GameObject& canvas, const char* name, std::string_view title,
    std::string_view text)
{
    auto& panel = addPanel(world, name, canvas, kDim);
    auto& box = card(world, panel, { 900, 760 });
    addText(world, "Title", box, title, 80, { 0, 250 });
    engine::UiText& body = addText(world, "Text", box, text, 50, { 0, 30 });
    body.gameObject().getComponent<engine::UiRect>()->size = { 780, 300 };
    engine::UiButton& ok = addButton(world, (std::string(name) + "OK").c_str(), box, "OK", { 0, -260 }, kOn, { 400, 130 });
    hideOnClick(ok, panel);
    panel.setActive(false);
    return panel;
}

SettingsPanel buildSettingsPanel(engine::World& world, engine::GameObject& canvas)
{
    // The panel opens hidden, yet its switches must be applied when the scene starts: the component sits on
    // an object of its own that stays active.
    auto& settings = world.createObject("SettingsSystem").addComponent<SettingsSystem>();
    auto& panel = addPanel(world, "SettingsPanel", canvas, kDim);
    auto& box = card(world, panel, { 940, 900 });
    addText(world, "Title", box, "Settings", 84, { 0, 340 });
    Switch sound = switchRow(world, box, "SoundSwitch", "Sound effects", 170);
    Switch music = switchRow(world, box, "MusicSwitch", "Music", 20);
    Switch symbols = switchRow(world, box, "SymbolsSwitch", "Colour symbols", -130);
    engine::UiText& note = addText(world, "SymbolsNote", box, "A shape on every spring colour", 36, { 0, -215 });
    note.color = { 0.8f, 0.82f, 0.95f, 1 };
    engine::UiButton& close = addButton(world, "CloseSettings", box, "Done", { 0, -340 }, kClose, { 400, 120 });
    hideOnClick(close, panel);

    engine::set(settings, &SettingsSystem::muteAudioButton, *sound.button);
    engine::set(settings, &SettingsSystem::muteMusicButton, *music.button);
    engine::set(settings, &SettingsSystem::colorSymbolsButton, *symbols.button);
    engine::set(settings, &SettingsSystem::mutedAudio, *sound.off);
    engine::set(settings, &SettingsSystem::unmutedAudio, *sound.on);
    engine::set(settings, &SettingsSystem::mutedMusic, *music.off);
    engine::set(settings, &SettingsSystem::unmutedMusic, *music.on);
    engine::set(settings, &SettingsSystem::colorSymbolsOn, *symbols.on);
    engine::set(settings, &SettingsSystem::colorSymbolsOff, *symbols.off);
    engine::set(settings, &SettingsSystem::sliderAudio, *sound.slider);
    engine::set(settings, &SettingsSystem::sliderMusic, *music.slider);
    engine::set(settings, &SettingsSystem::sliderColorSymbols, *symbols.slider);
    panel.setActive(false);
    return { &settings, &panel };
}

engine::GameObject& buildExitDialog(engine::World& world, engine::GameObject& canvas, TimerSystem* timer)
{
    auto& dialog = addPanel(world, "ExitDialog", canvas, kDim);
    auto& box = card(world, dialog, { 900, 640 });
    addText(world, "Title", box, "Leave Coilix?", 80, { 0, 190 });
    addText(world, "Text", box, "Your progress is saved.", 50, { 0, 60 });
    auto& handlerObject = world.createObject("BackButtonHandler");
    auto& handler = handlerObject.addComponent<BackButtonHandler>();
    engine::set(handler, &BackButtonHandler::ObjToActive, dialog);
    if (timer)
        engine::set(handler, &BackButtonHandler::timerSystem, *timer);
    addButton(world, "ExitStayButton", box, "Stay", { -200, -180 }, kOn, { 340, 130 }).bind(handler, "Stay");
    addButton(world, "QuitButton", box, "Quit", { 200, -180 }, kOff, { 340, 130 }).bind(handler, "ExitGame");
    dialog.setActive(false);
    return dialog;
}

void wireSceneSound(engine::World& world, SettingsSystem& settings)
{
    world.createObject("CheckSound").addComponent<CheckSound>();
    engine::set(world.createObject("SetFps").addComponent<SetFps>(), &SetFps::fps, kGameFrameRate);
    auto& music = addSound(world, "BackGroundMusic", "music", true);
    music.setVolume(kMusicVolume);
    music.setPlayOnAwake(true);
    engine::AudioSource& click = addSound(world, "ClickSoundFX", "click");
    auto& clicks = world.createObject("ClickSound").addComponent<ClickSound>();
    engine::set(clicks, &ClickSound::audiosource, click);
    world.visitAll([&](engine::GameObject& object) {
        for (auto* source : object.getComponents<engine::AudioSource>()) {
            if (source != &music)
                engine::add(settings, &SettingsSystem::audioSources, *source);
        }
        for (auto* button : object.getComponents<engine::UiButton>())
            engine::add(clicks, &ClickSound::button, *button);
    });
}

}
