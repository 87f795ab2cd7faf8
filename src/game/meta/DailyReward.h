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
    std::array<engine::Ref<engine::GameObject>, Days> claimedPositions;
    // Copies are named "Clear(Clone)" and "Clear 7 Day(Clone)": the templates are named "Clear" and "Clear 7 Day".
    engine::Template Claimed, ClaimedDay7;
    engine::Ref<engine::GameObject> Select, Select7;
    std::array<engine::Ref<engine::GameObject>, Days> claimDaysinPanel;
    engine::Ref<engine::GameObject> ClaimPanel, PopUpObj, Shining;
    engine::Ref<engine::UiText> timerText;
    engine::Ref<engine::UiButton> claim_Button;
    engine::Ref<engine::Animation> buttonAnim;
    engine::Ref<MoneySystem> moneySystem;
    engine::Ref<CallNotification> callNotification;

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
