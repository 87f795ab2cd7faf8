// FindOutSystem: the hint book's reward: every spring spawner of the scene shows its next-colour indicator,
// the book's panel and button go away, and taps and the level timer run again (the panel held them).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class TimerSystem;

class FindOutSystem final : public engine::Component {
public:
    FindOutSystem();

    engine::Link<engine::GameObject> FindOutPanel;
    engine::Link<engine::GameObject> FindOutButton;
    engine::Link<TimerSystem> timerSystem;

    static auto links()
    {
        using T = FindOutSystem;
        return engine::links(engine::optional("FindOutPanel", &T::FindOutPanel),
            engine::optional("FindOutButton", &T::FindOutButton),
            engine::optional("timerSystem", &T::timerSystem));
    }

    void EnableFindOut();
    // The book's panel opens over the board and holds taps and the timer until it is closed or paid.
    void OpenBook();
    void CloseBook();
};
