// SettingsPanel: what both the menu and the gameplay scene carry for settings and sound: the settings panel
// with its three switches (sound effects, music, colour symbols), the exit dialog the back key opens, the
// music, the click sound, the first-run music mute and the frame rate; and the small pop-up that stands in for
// a feature still to come.
//
// Call the panel and dialog builders while the scene's canvas is built, and wireSceneSound() last, once every
// button and sound source of the scene exists: it lists them for the click sound and the effects switch. Each
// names the links it sets to the scene's link check.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace engine {
class GameObject;
class UiButton;
class World;
}

class SettingsSystem;
class TimerSystem;

namespace content {

inline constexpr int kGameFrameRate = 60;
// The music's source volume: with its loop's level it sits about 10 dB (A-weighted) under the typical effect,
// there to be felt under the taps rather than to cover them.
inline constexpr float kMusicVolume = 0.85f;

struct SettingsPanel {
    SettingsSystem* settings;
    engine::GameObject* panel;
};

// "SettingsPanel" (hidden) with its switches "SoundSwitch", "MusicSwitch", "SymbolsSwitch" and its close
// control "CloseSettings"; the SettingsSystem stands on an object of its own, always active.
SettingsPanel buildSettingsPanel(engine::World& world, engine::GameObject& canvas);
// "ExitDialog" (hidden) with "QuitButton" and "ExitStayButton", and the BackButtonHandler that opens it.
// In a level, `timer` is the clock the dialog holds while it is open.
engine::GameObject& buildExitDialog(engine::World& world, engine::GameObject& canvas, TimerSystem* timer = nullptr);
// The close (or stay) controls of the pop-ups of both scenes, which the back key closes first, top-most first.
inline constexpr const char* kPopUpCloseControls[] = { "CloseSettings", "NotEnoughCoinsOK", "RaceIntroOK", "EnergyNewsOK", "ModeIntroOK",
    "CloseNoMoreHearts", "CloseMoneyPanel", "CloseFreeHearts", "CloseDailyReward", "CloseClaimPanel", "ClosePopUp", "CloseYouGotThis", "CloseGift",
    "CloseRaceBoard", "CloseDebugPanel", "CloseNoInternet", "StayButton", "KeepPlayingRestart", "CloseHintBook", "DeclineOffer", "CloseButton" };
// Hands the scene's BackButtonHandler the close controls of kPopUpCloseControls the scene holds; last in a
// scene's build, once every pop-up is made.
void bindBackKeyToPopUps(engine::World& world);
// "BackGroundMusic", "ClickSoundFX", CheckSound and SetFps; every sound source but the music goes to the
// effects switch and every button of the scene plays the click.
void wireSceneSound(engine::World& world, SettingsSystem& settings);

// A hidden pop-up `name`: a card with a title, a text and the close control "<name>OK".
engine::GameObject& buildPopup(engine::World& world, engine::GameObject& canvas, const char* name, std::string_view title,
    std::string_view text);
// A click on `button` shows `target`.
void opens(engine::UiButton& button, engine::GameObject& target);

}
