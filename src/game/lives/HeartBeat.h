// HeartBeat: the heart of the hearts counter beats when hearts come back (the refill, a video, coins, a
// gift), so a player sees the lives they got, not only a number that changed.
//
// It watches the HeartSystem's count each frame: a count higher than the frame before starts the pulse. The
// first frame only takes the count, so a scene that opens with full hearts does not beat.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiPulse.h"

class HeartSystem;

class HeartBeat final : public engine::Component {
public:
    engine::Link<HeartSystem> heartSystem;
    engine::Link<engine::UiPulse> pulse;

    static auto links()
    {
        using T = HeartBeat;
        return engine::links(engine::optional("heartSystem", &T::heartSystem),
            engine::optional("pulse", &T::pulse));
    }

    void update() override;

private:
    int m_lastHearts { -1 };
};
