/*
 * Keeps three flags in step with the store, the audio sources and the panel. `start()` loads the
 * flags, and each toggle flips one, stores it and then refreshes what depends on it. `apply()` and
 * `refreshIcons()` work from the flags alone and never read the store, so a flag must be changed
 * before they are called.
 */
#include "game/menus/SettingsSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

namespace {
constexpr const char* kColorSymbols = "ColorSymbols";

// Exactly one of the two is active after the call when both are linked; a missing one is skipped.
void showPair(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off, bool isOn)
{
    if (on)
        on->setActive(isOn);
    if (off)
        off->setActive(!isOn);
}

void setSlider(const engine::Ref<engine::UiSlider>& slider, bool muted)
{
    if (slider)
        slider->setValue(muted ? 0.0f : 1.0f);
}

void wire(const engine::Ref<engine::UiButton>& button, SettingsSystem& settings, const char* operation)
{
    if (button)
        button->bind(settings, operation);
}

}

SettingsSystem::SettingsSystem()
{
    expose("ToggleMuteAudio", &SettingsSystem::ToggleMuteAudio);
    expose("ToggleMuteMusic", &SettingsSystem::ToggleMuteMusic);
    expose("ToggleColorSymbols", &SettingsSystem::ToggleColorSymbols);
}

bool SettingsSystem::colorSymbolsShown(const engine::KeyValueStore& store)
{
    // Any value but 0 counts as on, while the two mute flags need exactly 1.
    return store.getInt(kColorSymbols, 1) != 0;
}

void SettingsSystem::start()
{
    // Must come before `apply()`, which skips the music while `musicSource` is empty.
    if (engine::GameObject* music = world().find("BackGroundMusic")) {
        if (auto* source = music->getComponent<engine::AudioSource>())
            musicSource = *source;
    }
    engine::KeyValueStore& store = world().store();
    isAudioMuted = store.getInt(keys::MuteAudio, 0) == 1;
    isMusicMuted = store.getInt(keys::MuteMusic, 0) == 1;
    colorSymbols = colorSymbolsShown(store);
    apply();
    // These operation names must match the ones exposed in the constructor, since the buttons are
    // bound by text.
    wire(muteAudioButton, *this, "ToggleMuteAudio");
    wire(muteMusicButton, *this, "ToggleMuteMusic");
    wire(colorSymbolsButton, *this, "ToggleColorSymbols");
    refreshIcons();
}

void SettingsSystem::ToggleMuteAudio()
{
    isAudioMuted = !isAudioMuted;
    world().store().setInt(keys::MuteAudio, isAudioMuted ? 1 : 0);
    apply();
    refreshIcons();
}

void SettingsSystem::ToggleMuteMusic()
{
    isMusicMuted = !isMusicMuted;
    world().store().setInt(keys::MuteMusic, isMusicMuted ? 1 : 0);
    apply();
    refreshIcons();
}

void SettingsSystem::ToggleColorSymbols()
{
    colorSymbols = !colorSymbols;
    world().store().setInt(kColorSymbols, colorSymbols ? 1 : 0);
    // No `apply()` here, because this flag changes no audio source.
    refreshIcons();
}

void SettingsSystem::apply()
{
    for (const auto& source : audioSources) {
        if (source)
            source->setMute(isAudioMuted);
    }
    if (musicSource)
        musicSource->setMute(isMusicMuted);
}

void SettingsSystem::refreshIcons()
{
    showPair(mutedAudio, unmutedAudio, isAudioMuted);
    showPair(mutedMusic, unmutedMusic, isMusicMuted);
    showPair(colorSymbolsOn, colorSymbolsOff, colorSymbols);
    setSlider(sliderAudio, isAudioMuted);
    setSlider(sliderMusic, isMusicMuted);
    // Inverted because `setSlider()` expects a muted flag: symbols on passes false, which sets the
    // slider to 1.
    setSlider(sliderColorSymbols, !colorSymbols);
}
