// BackButtonHandler: the back key (Escape on a desktop, the Android back key), as players expect it: it
// closes the top-most pop-up first, as its close control would, and only with none open does it open the
// exit dialog `ObjToActive`, which is then the top-most pop-up the next press closes. The dialog's controls
// quit (`ExitGame`) or close it again (`Stay`).
//
// The pop-ups are those whose close (or stay) control the scene lists in `closeControls`; the top-most open
// one is the one whose close control a finger could reach now (the UI pick finds it at its centre), the one
// drawn last when several could be. Under a full-screen ad (the application paused for it) the key does
// nothing: the ad has the screen. In a level the dialog holds the level clock (`timerSystem`, when set) until
// the player stays. Quitting asks the loop to stop; the loop then sends the quit callbacks (the savers save)
// and writes the store out, so leaving through the dialog loses nothing.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiButton.h"

#include <vector>

class TimerSystem;

class BackButtonHandler final : public engine::Component {
public:
    BackButtonHandler();

    engine::Link<engine::GameObject> ObjToActive;
    engine::Link<TimerSystem> timerSystem;
    engine::LinkList<engine::UiButton> closeControls;

    static auto links()
    {
        using T = BackButtonHandler;
        return engine::links(engine::required("ObjToActive", &T::ObjToActive),
            engine::optional("timerSystem", &T::timerSystem),
            engine::optional("closeControls", &T::closeControls));
    }

    void ExitGame();
    void Stay();

    void update() override;
    void onApplicationPause(bool paused) override { m_paused = paused; }

private:
    engine::UiButton* topmostCloseControl() const;
    bool m_paused { false };
};
