// AdPlacard: one full-screen ad of the mediation stand-in as the player sees it: the network's name, a
// countdown and a close control.
//
// An interstitial's close control appears when its countdown ends; a rewarded video's is there from the
// start, and its countdown ending is the reward. The countdown counts game time each frame and rewrites its
// text only when the whole second changes (short texts, so a placard that is up allocates nothing).
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class UiText;
}

namespace sdk {

class AdPlacard final : public engine::Component {
public:
    enum class Kind { Interstitial, Rewarded };

    Kind kind { Kind::Interstitial };
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> countdownText;
    engine::Ref<engine::GameObject> closeControl;
    // Called once when the countdown ends (the reward of a rewarded video), and when the close control is used.
    std::function<void()> onCountdownEnded;
    std::function<void()> onClosed;
    bool autoClose { false };

    void open(const std::string& networkName, double seconds);
    void close();
    bool countdownEnded() const { return m_ended; }
    double secondsLeft() const { return m_left; }

    void update() override;

private:
    void showWholeSeconds();

    double m_left { 0 };
    int m_shownSeconds { -1 };
    bool m_ended { false };
    bool m_open { false };
};

}
