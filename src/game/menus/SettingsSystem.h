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
    engine::LinkList<engine::AudioSource> audioSources;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Link<engine::UiButton> muteAudioButton;
    engine::Link<engine::UiButton> muteMusicButton;
    engine::Link<engine::UiButton> colorSymbolsButton;
    engine::Link<engine::GameObject> mutedAudio;
    engine::Link<engine::GameObject> unmutedAudio;
    engine::Link<engine::GameObject> mutedMusic;
    engine::Link<engine::GameObject> unmutedMusic;
    engine::Link<engine::GameObject> colorSymbolsOn;
    engine::Link<engine::GameObject> colorSymbolsOff;
    engine::Link<engine::UiSlider> sliderAudio;
    engine::Link<engine::UiSlider> sliderMusic;
    engine::Link<engine::UiSlider> sliderColorSymbols;

    static auto links()
    {
        using T = SettingsSystem;
        return engine::links(engine::required("audioSources", &T::audioSources),
            engine::required("muteAudioButton", &T::muteAudioButton),
            engine::required("muteMusicButton", &T::muteMusicButton),
            engine::required("colorSymbolsButton", &T::colorSymbolsButton),
            engine::required("mutedAudio", &T::mutedAudio),
            engine::required("unmutedAudio", &T::unmutedAudio),
            engine::required("mutedMusic", &T::mutedMusic),
            engine::required("unmutedMusic", &T::unmutedMusic),
            engine::required("colorSymbolsOn", &T::colorSymbolsOn),
            engine::required("colorSymbolsOff", &T::colorSymbolsOff),
            engine::required("sliderAudio", &T::sliderAudio),
            engine::required("sliderMusic", &T::sliderMusic),
            engine::required("sliderColorSymbols", &T::sliderColorSymbols));
    }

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
