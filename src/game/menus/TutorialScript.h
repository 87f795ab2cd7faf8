// TutorialScript: the presses that walk a new player through the first two levels.
//
//   created, level 1 and "Tutorial" 0    show `Tutorial1`, working
//   created, level 2                     store "Tutorial" = 1, hide `Tutorial1`, show `Tutorial3`, working
//   press while working (level 1)        1st: `Tutorial1` -> `Tutorial2`; 2nd: both hidden, own object off
//   press while working (level 2)        every press hides `Tutorial3`
//
// Level 1 shows its tutorial on every attempt until level 2 has been reached.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class TutorialScript final : public engine::Component {
public:
    engine::Link<engine::GameObject> Tutorial1;
    engine::Link<engine::GameObject> Tutorial2;
    engine::Link<engine::GameObject> Tutorial3;

    static auto links()
    {
        using T = TutorialScript;
        return engine::links(engine::required("Tutorial1", &T::Tutorial1),
            engine::required("Tutorial2", &T::Tutorial2),
            engine::required("Tutorial3", &T::Tutorial3));
    }

    int steps { 0 };
    bool working { false };

    void awake() override;
    void update() override;

private:
    int m_level { 0 };
};
