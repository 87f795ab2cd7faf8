/*
 * Builds the settings panel and the exit dialog on top of buildPanel, and wires sound and the back
 * key across the scene. The builders keep pointers to the parts they make and hand them to
 * SettingsSystem or BackButtonHandler through engine::set. bindBackKeyToPopUps and wireSceneSound
 * work differently: they visit the objects of the world and register what they find at that
 * moment, so both belong after all the builders. The first also needs the handler that
 * buildExitDialog makes.
 */
#include "SettingsPanel.h"

#include "PanelLayout.h"
#include "UiBuild.h"

#include "game/menus/BackButtonHandler.h"

#include <algorithm>
#include <iterator>
#include <string_view>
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

constexpr glm::vec4 kOn { 0.25f, 0.72f, 0.35f, 1 };
constexpr glm::vec4 kOff { 0.42f, 0.42f, 0.5f, 1 };


// The radius is half the height of 70, for round ends. The pill takes no press, so a tap on it
// counts for the row beneath.
engine::GameObject& pill(engine::World& world, const char* name, engine::GameObject& parent, const char* text, glm::vec4 color)
{
    auto& object = uiObject(world, name, parent, { 0.5f, 0.5f }, { 0, 0 }, { 130, 70 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::RoundedRectangle;
    image.cornerRadius = 35;
    image.color = color;
    image.raycastTarget = false;
    engine::UiText& label = addText(world, "Label", object, text, 40);
    // Replaces the size addText gave the label, so the word has the pill's full width.
    label.gameObject().getComponent<engine::UiRect>()->size = { 130, 64 };
    return object;
}

// The parts of one row, gathered so that buildSettingsPanel can link them. The pointers do not own
// anything; the objects belong to the world.
struct Switch {
    engine::UiButton* button;
    engine::GameObject* on;
    engine::GameObject* off;
    engine::UiSlider* slider;
};

// One row: the label on the left; on the right the state ("On" / "Off") and a slider drawn as a toggle, under
// an invisible button that takes the tap for the whole switch.
Switch switchRow(engine::World& world, engine::GameObject& parent, const char* name, const char* label)
{
    // The whole row is the switch: its label on the left, then the state ("On" / "Off") and a slider drawn as
    // a toggle, which take no press of their own.
    Switch row {};
    // The pills and the toggle are added after the label and so stand to its right. With one pill
    // hidden the label gets 808 - 2 * 28 - 130 - 120 - 2 * 16 = 470, which is the room a
    // translated name has to fit.
    row.button = &rowButton(world, parent, name, label, { kCardInner, 120 }, { 1, 1, 1, 0.06f }, 54);
    engine::GameObject& line = row.button->gameObject();
    // The lookup needs no test because rowButton has just made a child of that name.
    line.transform().find("Label")->gameObject().getComponent<engine::UiText>()->align = engine::TextAlign::Left;
    // Both pills are left active here; showing only the one that applies is up to whoever holds
    // the links.
    row.on = &pill(world, "On", line, "On", kOn);
    row.off = &pill(world, "Off", line, "Off", kOff);
    auto& sliderObject = uiObject(world, "Toggle", line, { 0.5f, 0.5f }, { 0, 0 }, { 120, 60 });
    auto& slider = sliderObject.addComponent<engine::UiSlider>();
    // The slider only displays the state. If it took input, a drag could move it without a click
    // reaching the row's button.
    slider.interactable = false;
    row.slider = &slider;
    return row;
}


}

// The opposite of closesPanel: the Ref is tested on each click, so a target that has since been
// destroyed is ignored.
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
    Panel panel = buildPanel(world, name, canvas, title);
    bodyText(world, *panel.body, "Text", text, 50, 4);
    // The close control's name is derived from the pop-up's: "RaceIntro" gives "RaceIntroOK". The
    // back key finds controls by that full name, so a new pop-up also needs its entry in
    // kPopUpCloseControls.
    closesPanel(primaryAction(world, *panel.actions, (std::string(name) + "OK").c_str(), "OK"), *panel.backdrop);
    return *panel.backdrop;
}

SettingsPanel buildSettingsPanel(engine::World& world, engine::GameObject& canvas)
{
    // The panel opens hidden, yet its switches must be applied when the scene starts: the component sits on
    // an object of its own that stays active.
    auto& settings = world.createObject("SettingsSystem").addComponent<SettingsSystem>();
    Panel panel = buildPanel(world, "SettingsPanel", canvas, "Settings");
    Switch sound = switchRow(world, *panel.body, "SoundSwitch", "Sound effects");
    Switch music = switchRow(world, *panel.body, "MusicSwitch", "Music");
    Switch symbols = switchRow(world, *panel.body, "SymbolsSwitch", "Colour symbols");
    engine::UiText& note = bodyText(world, *panel.body, "SymbolsNote", "A shape on every spring colour, for players who tell colours apart less well.", 38, 2);
    note.color = palette::kCardQuietText;
    note.outlineWidth = 0;
    closesPanel(primaryAction(world, *panel.actions, "CloseSettings", "Done"), *panel.backdrop);

    engine::set(settings, &SettingsSystem::muteAudioButton, *sound.button);
    engine::set(settings, &SettingsSystem::muteMusicButton, *music.button);
    engine::set(settings, &SettingsSystem::colorSymbolsButton, *symbols.button);
    // Mind the pairing: "muted" goes with the Off pill and "unmuted" with the On pill, since the
    // switch tells whether the sound is heard. The colour symbols below pair on with On directly.
    engine::set(settings, &SettingsSystem::mutedAudio, *sound.off);
    engine::set(settings, &SettingsSystem::unmutedAudio, *sound.on);
    engine::set(settings, &SettingsSystem::mutedMusic, *music.off);
    engine::set(settings, &SettingsSystem::unmutedMusic, *music.on);
    engine::set(settings, &SettingsSystem::colorSymbolsOn, *symbols.on);
    engine::set(settings, &SettingsSystem::colorSymbolsOff, *symbols.off);
    engine::set(settings, &SettingsSystem::sliderAudio, *sound.slider);
    engine::set(settings, &SettingsSystem::sliderMusic, *music.slider);
    engine::set(settings, &SettingsSystem::sliderColorSymbols, *symbols.slider);
    return { &settings, panel.backdrop };
}

engine::GameObject& buildExitDialog(engine::World& world, engine::GameObject& canvas, TimerSystem* timer)
{
    Panel dialog = buildPanel(world, "ExitDialog", canvas, "Leave Coilix?");
    bodyText(world, *dialog.body, "Text", "Your progress is saved.", 50, 1);
    // The handler gets an object of its own, outside the dialog: the dialog starts inactive, and
    // the handler has to be active to open it.
    auto& handlerObject = world.createObject("BackButtonHandler");
    auto& handler = handlerObject.addComponent<BackButtonHandler>();
    engine::set(handler, &BackButtonHandler::ObjToActive, *dialog.backdrop);
    // Without a timer, as in the menu, the link stays unset.
    if (timer)
        engine::set(handler, &BackButtonHandler::timerSystem, *timer);
    // The handler's methods are bound by their names as text, so renaming "Stay" or "ExitGame"
    // there means changing these strings too.
    primaryAction(world, *dialog.actions, "ExitStayButton", "Stay").bind(handler, "Stay");
    wayOut(world, *dialog.actions, "QuitButton", "Quit").bind(handler, "ExitGame");
    return *dialog.backdrop;
}

// A single walk collects both the handler and the controls. The controls wait in a list because
// some may be visited before the handler is found; without a handler nothing is linked.
void bindBackKeyToPopUps(engine::World& world)
{
    BackButtonHandler* handler = nullptr;
    std::vector<engine::UiButton*> controls;
    world.visitAll([&](engine::GameObject& object) {
        // The first handler met is kept, and later objects are no longer asked for one.
        if (!handler)
            handler = object.getComponent<BackButtonHandler>();
        // Wrapping the name in a string_view makes this compare characters rather than addresses.
        // The whole name must match: "CloseGiftBox" would not count as "CloseGift".
        if (std::find(std::begin(kPopUpCloseControls), std::end(kPopUpCloseControls), std::string_view(object.name())) == std::end(kPopUpCloseControls))
            return;
        // A listed name on an object without a button is passed over.
        if (auto* button = object.getComponent<engine::UiButton>())
            controls.push_back(button);
    });
    if (!handler)
        return;
    for (engine::UiButton* button : controls)
        engine::add(*handler, &BackButtonHandler::closeControls, *button);
}

// The music and click sources are made before the walk, so the click itself lands in the effects
// list and falls silent with the other effects. A button or source created after this call is not
// registered.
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
            // Compared by address, so only this one source is left out. The music has its own
            // switch, and listing it here would let the effects switch act on it too.
            if (source != &music)
                engine::add(settings, &SettingsSystem::audioSources, *source);
        }
        for (auto* button : object.getComponents<engine::UiButton>())
            engine::add(clicks, &ClickSound::button, *button);
    });
}

}
