// EnableSystem: the features that appear as the player's level ("MyLevel", L) grows, switched on before the
// scene's first frame, in this order:
//
//   both scenes      L > 5   `SettingsG` and `Restart` (only when the scene has `SettingsG`)
//                    L > 9   `MirelBook` (hint book); its tutorial `MirelBook_Tutorial` once ("Tutorial_mirel",
//                            stored only by a scene that has the tutorial)
//   main menu        L > 5   `DailyReward`, `ButtonDailyReward`
//   (`isMainMenu`)   L = 7   `Event1` (race introduction) once ("EventPopUpShowed"); the race itself starts
//                            through `startRace`, which the race board sets, storing "whenEventStarted" = L
//                    L > 20  "Event2isLive" = 1 (the energy event opens) and `Event2`
//                    L = 21  `Event2Message`
//                    L > 29  `ModeTutorialText` once ("ModeSelective"), `ModeTutorialButton` (mode choice)
//                    "EventPopUpShowed" = 1: `ButtonToEvent1` (the way back to the race board)
//   gameplay scene   L > 5   `ButtonAddPlusOne` (extra slot) and `ButtonHome`
//
// Objects the scene leaves empty are skipped. Nothing is hidden here: what a level does not reach keeps the
// state the scene gave it (hidden).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>

class EnableSystem final : public engine::Component {
public:
    bool isMainMenu { false };
    engine::Ref<engine::GameObject> SettingsG, Restart, MirelBook, MirelBook_Tutorial, DailyReward, ButtonDailyReward;
    engine::Ref<engine::GameObject> Event1, ButtonToEvent1, Event2, Event2Message, ModeTutorialText, ModeTutorialButton;
    engine::Ref<engine::GameObject> ButtonAddPlusOne, ButtonHome;
    // Starts the first race, given the level it starts at; empty until the scene has a race board.
    std::function<void(int level)> startRace;

    void start() override;

private:
    void bothScenes(int level);
    void mainMenu(int level);
    void gameplay(int level);
};
