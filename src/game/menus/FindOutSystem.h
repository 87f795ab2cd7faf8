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

    engine::Ref<engine::GameObject> FindOutPanel;
    engine::Ref<engine::GameObject> FindOutButton;
    engine::Ref<TimerSystem> timerSystem;

    void EnableFindOut();
    // The book's panel opens over the board and holds taps and the timer until it is closed or paid.
    void OpenBook();
    void CloseBook();
};
