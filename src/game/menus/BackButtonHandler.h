// BackButtonHandler: the back key (Escape on a desktop, the Android back key) opens the exit dialog
// `ObjToActive`; the dialog's controls quit (`ExitGame`) or close it again (`Stay`).
//
// In a level the dialog holds the level clock (`timerSystem`, when set) until the player stays. Quitting asks
// the loop to stop; the loop then sends the quit callbacks (the savers save) and writes the
// store out, so leaving through the dialog loses nothing.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class TimerSystem;

class BackButtonHandler final : public engine::Component {
public:
    BackButtonHandler();

    engine::Link<engine::GameObject> ObjToActive;
    engine::Link<TimerSystem> timerSystem;

    static auto links()
    {
        using T = BackButtonHandler;
        return engine::links(engine::required("ObjToActive", &T::ObjToActive),
            engine::optional("timerSystem", &T::timerSystem));
    }

    void ExitGame();
    void Stay();

    void update() override;
};
