// AdPlacard: one full-screen ad of the mediation stand-in as the player sees it: a neutral test-ad card that
// says it is a test ad, names the format and the ad unit, and counts down on a ring.
//
// An interstitial's close control appears when its countdown ends. A rewarded video's is there from the
// start, read "Skip (no reward)" until the countdown ends, which is the reward, and "Close" after it, so QA
// can try both ends of a video. No network's name is shown: a stand-in has none to show. The countdown
// counts game time each frame; the ring follows it, and the texts are rewritten only when the whole second
// changes (short texts, so a placard that is up allocates nothing).
//
//   "RewardedPlacard" / "InterstitialPlacard"   the backdrop, taking every press
//     Card                                      a column: Badge ("Test ad"), Format, Unit, Dial, Status
//       Dial                                    Track and Progress rings, Seconds in their middle (a Done
//                                               tick once they ran out)
//     "RewardedPlacardClose" / "InterstitialPlacardClose", with its Label
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class UiImage;
class UiText;
class World;
}

namespace sdk {

class AdPlacard final : public engine::Component {
public:
    enum class Kind { Interstitial, Rewarded };

    // Builds a hidden placard of the kind under `parent` (a canvas above every panel).
    static AdPlacard& build(engine::World& world, engine::GameObject& parent, Kind kind);

    Kind kind { Kind::Interstitial };
    // Called once when the countdown ends (the reward of a rewarded video), and when the close control is used.
    std::function<void()> onCountdownEnded;
    std::function<void()> onClosed;
    bool autoClose { false };

    void open(const std::string& adUnitId, double seconds);
    void close();
    bool countdownEnded() const { return m_ended; }
    double secondsLeft() const { return m_left; }
    engine::GameObject* closeControl() const { return m_close.get(); }

    void update() override;

private:
    void showWholeSeconds();
    void showCloseControl();

    engine::Ref<engine::UiText> m_unit;
    engine::Ref<engine::UiText> m_seconds;
    engine::Ref<engine::UiText> m_status;
    engine::Ref<engine::UiImage> m_progress;
    engine::Ref<engine::GameObject> m_done;
    engine::Ref<engine::GameObject> m_close;
    engine::Ref<engine::UiText> m_closeLabel;
    engine::Ref<engine::UiImage> m_closeFace;
    double m_total { 0 };
    double m_left { 0 };
    int m_shownSeconds { -1 };
    bool m_ended { false };
    bool m_open { false };
};

}
