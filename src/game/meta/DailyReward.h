// DailyReward: the seven-day ladder of the main menu: one claim per 24 hours from level 6 on.
//
// States (`canClaim` and the wait):
//   waiting   nextClaimTime > now   "hh:mm:ss" left, claim control off, "DailyRewardPopUp" deleted
//   claimable nextClaimTime <= now  "Ready!", control on, the pop-up shown once per claimable period
//   claimed   ClaimButton()         ladder entry of `Day` paid, Day + 1, next claim 24 h from now, reminder sent
// After the seventh claim `Day` stays 7 until the next claim becomes possible; then the cycle starts at 0.
// A missed day does not reset the cycle. Times are local, from the trusted clock, kept as date text in
// "NextClaimTime" (flushed); a stored time further ahead than 24 h is pulled in to 24 h, and one that cannot
// be read counts as missing (claimable), each with a warning. The selector of the day in use stands on that
// day's anchor (by its screen rectangle for screen pieces) and says "come back" while the wait runs.
#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <array>

class CallNotification;
class MoneySystem;

class DailyReward final : public engine::Component {
public:
    static constexpr int Days = 7;
    static constexpr double WaitHours = 24;
    struct Rung {
        int coins;
        int punch;
    };
    static constexpr std::array<Rung, Days> Ladder { { { 100, 0 }, { 200, 1 }, { 300, 0 }, { 400, 0 }, { 500, 0 }, { 600, 0 }, { 1000, 0 } } };

    DailyReward();

    int Day { 0 };
    engine::DateTime nextClaimTime;
    bool canClaim { false };
    engine::LinkList<engine::GameObject> claimedPositions;
    // Copies are named "Clear(Clone)" and "Clear 7 Day(Clone)": the templates are named "Clear" and "Clear 7 Day".
    engine::Setting<engine::Template> Claimed;
    engine::Setting<engine::Template> ClaimedDay7;
    engine::Link<engine::GameObject> Select;
    engine::Link<engine::GameObject> Select7;
    engine::LinkList<engine::GameObject> claimDaysinPanel;
    engine::Link<engine::GameObject> ClaimPanel;
    engine::Link<engine::GameObject> PopUpObj;
    engine::Link<engine::GameObject> Shining;
    engine::Link<engine::UiText> timerText;
    engine::Link<engine::UiButton> claim_Button;
    engine::Ref<engine::Animation> buttonAnim;
    engine::Link<MoneySystem> moneySystem;
    engine::Link<CallNotification> callNotification;

    static auto links()
    {
        using T = DailyReward;
        return engine::links(engine::required("moneySystem", &T::moneySystem),
            engine::required("callNotification", &T::callNotification),
            engine::required("timerText", &T::timerText),
            engine::required("claim_Button", &T::claim_Button),
            engine::required("ClaimPanel", &T::ClaimPanel),
            engine::required("PopUpObj", &T::PopUpObj),
            engine::required("Shining", &T::Shining),
            engine::required("Select", &T::Select),
            engine::required("Select7", &T::Select7),
            engine::optional("claimedPositions", &T::claimedPositions),
            engine::optional("claimDaysinPanel", &T::claimDaysinPanel),
            engine::setting("Claimed", &T::Claimed),
            engine::setting("ClaimedDay7", &T::ClaimedDay7));
    }

    void ClaimButton();

    void awake() override;
    void update() override;

    bool idle() const { return m_idle; }

private:
    void loadClaimTime();
    void clearMarkers();
    void layMarkers();
    void placeSelector();
    void tick();
    engine::Routine claimTimer();

    bool m_idle { true };
};
