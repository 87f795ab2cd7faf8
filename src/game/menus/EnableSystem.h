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
    engine::Setting<bool> isMainMenu;
    engine::Link<engine::GameObject> SettingsG;
    engine::Link<engine::GameObject> Restart;
    engine::Link<engine::GameObject> MirelBook;
    engine::Link<engine::GameObject> MirelBook_Tutorial;
    engine::Link<engine::GameObject> DailyReward;
    engine::Link<engine::GameObject> ButtonDailyReward;
    engine::Link<engine::GameObject> Event1;
    engine::Link<engine::GameObject> ButtonToEvent1;
    engine::Link<engine::GameObject> Event2;
    engine::Link<engine::GameObject> Event2Message;
    engine::Link<engine::GameObject> ModeTutorialText;
    engine::Link<engine::GameObject> ModeTutorialButton;
    engine::Link<engine::GameObject> ButtonAddPlusOne;
    engine::Link<engine::GameObject> ButtonHome;
    // Starts the first race, given the level it starts at; empty until the scene has a race board.
    engine::Setting<std::function<void(int level)>> startRace;

    static auto links()
    {
        using T = EnableSystem;
        return engine::links(engine::setting("isMainMenu", &T::isMainMenu, false),
            engine::required("SettingsG", &T::SettingsG),
            engine::required("Restart", &T::Restart).unless(&T::isMainMenu),
            engine::required("MirelBook", &T::MirelBook).unless(&T::isMainMenu),
            engine::required("MirelBook_Tutorial", &T::MirelBook_Tutorial).unless(&T::isMainMenu),
            engine::required("DailyReward", &T::DailyReward).when(&T::isMainMenu),
            engine::required("ButtonDailyReward", &T::ButtonDailyReward).when(&T::isMainMenu),
            engine::required("Event1", &T::Event1).when(&T::isMainMenu),
            engine::required("ButtonToEvent1", &T::ButtonToEvent1).when(&T::isMainMenu),
            engine::required("Event2", &T::Event2).when(&T::isMainMenu),
            engine::required("Event2Message", &T::Event2Message).when(&T::isMainMenu),
            engine::required("ModeTutorialText", &T::ModeTutorialText).when(&T::isMainMenu),
            engine::required("ModeTutorialButton", &T::ModeTutorialButton).when(&T::isMainMenu),
            engine::required("ButtonAddPlusOne", &T::ButtonAddPlusOne).unless(&T::isMainMenu),
            engine::required("ButtonHome", &T::ButtonHome).unless(&T::isMainMenu),
            engine::setting("startRace", &T::startRace));
    }

    void start() override;

private:
    void bothScenes(int level);
    void mainMenu(int level);
    void gameplay(int level);
};
