// GameplayControls: the gameplay scene's controls beyond the level flow, and the looks the player chose.
//
//   top row        "HomeButton" (leave: the "Surender" panel asks first unless hearts are infinite), "RestartButton" (asks first: a
//                  restart costs a heart), "HintBookButton" (from level 10), "SettingsButton"; home, restart
//                  and settings from level 6, as the extra-slot control "PlusOnAD_Button"
//   pop-ups        "RestartDialog", "FindOutPanel" (the hint book), "SettingsPanel", the
//                  exit dialog of the back key; each holds the level timer while it is open
//   tutorials      level 1 and 2 presses (TutorialScript) with the pointing hand over the first spring
//                  (TutorialPress), the booster tutorials of levels 6, 11 and 16 (minitutorial), the hint
//                  book's introduction (once), and the level's own tip ("LevelTip", on a level that
//                  brings a new kind of board)
//   looks          the background in use on the ground around the tray and in the sky (BackGroundSystem), the
//                  arena of hard and later levels (ArenaSystem)
//
// Build it last: it lists every button and sound source of the scene for the settings and the click sound.
// The booster tutorial is made by the caller before SuperPowers, so the booster's first unlock (which lets
// taps through) comes after the tutorial's refusal and the first visit never blocks the board.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class World;
}

class AdsSystem;
class GenerateSpecialOffer;
class HeartSystem;
class StatsSystem;
class SuperPowers;
class gameSceneSystem;
class minitutorial;

namespace content {

struct Board;

struct GameplayControlLinks {
    engine::GameObject* canvas;
    const Board* board;
    StatsSystem* stats;
    // The level's leave control: SurenderObj with its "Surender" panel.
    HeartSystem* hearts;
    gameSceneSystem* sceneSystem;
    SuperPowers* superPowers;
    AdsSystem* ads;
    minitutorial* boosterTutorial;
    // The in-level offer, which repaints the ground when it grants a background.
    GenerateSpecialOffer* offer;
    // The tip of the level in play (its layout's "tip"); empty for none.
    std::string_view levelTip;
};

void buildGameplayControls(engine::World& world, const GameplayControlLinks& links);

}
