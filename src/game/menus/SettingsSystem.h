// SettingsSystem: the settings panel's two switches, sound effects and music, stored as "MuteAudio" and
// "MuteMusic" (1 muted, 0 not) and applied to the scene's sources before the first frame and at every flip.
//
// `musicSource` is taken from the scene object "BackGroundMusic" when there is one. Every source of
// `audioSources` is muted exactly while effects are off, the music source exactly while music is off. Each
// switch shows its muted or unmuted icon and sets its slider to 0 (muted) or 1. The switches are wired to the
// toggles by the component itself.
//
// A third switch, colour symbols ("ColorSymbols", on unless stored as 0), gives every spring colour its own
// symbol for players who cannot tell the colours apart; springs read it when they are made.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"

#include <vector>

namespace engine {
class KeyValueStore;
}

class SettingsSystem final : public engine::Component {
public:
    SettingsSystem();

    bool isAudioMuted { false };
    bool isMusicMuted { false };
    bool colorSymbols { true };
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::UiButton> muteAudioButton, muteMusicButton, colorSymbolsButton;
    engine::Ref<engine::GameObject> mutedAudio, unmutedAudio, mutedMusic, unmutedMusic;
    engine::Ref<engine::GameObject> colorSymbolsOn, colorSymbolsOff;
    engine::Ref<engine::UiSlider> sliderAudio, sliderMusic, sliderColorSymbols;

    void ToggleMuteAudio();
    void ToggleMuteMusic();
    void ToggleColorSymbols();

    void start() override;

    // Whether springs show their colour's symbol: "ColorSymbols", on when never stored.
    static bool colorSymbolsShown(const engine::KeyValueStore& store);

private:
    void apply();
    void refreshIcons();
};
