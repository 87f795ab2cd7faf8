/*
 * Runs a ladder of daily rewards with a wait after each claim. `awake()` restores the end of the
 * wait and the day, lays out the markers and starts a routine that ticks once a second. The tick
 * compares the clock with `nextClaimTime` and drives `canClaim`, which opens the button and gates
 * `ClaimButton()`. A claim pays out, moves the day on, stores a new end and redraws. `Day` counts
 * the claimed days, so it is also the index of the next one, and it equals `Days` when the ladder
 * is finished.
 */
#include "game/meta/DailyReward.h"

#include "game/economy/MoneySystem.h"
#include "game/meta/CallNotification.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <vector>

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (object)
        object->setActive(visible);
}
}

DailyReward::DailyReward()
{
    expose("ClaimButton", &DailyReward::ClaimButton);
}

void DailyReward::awake()
{
    // Level 6 is the first with rewards. `m_idle` is cleared only past this check, and `update()`
    // and `ClaimButton()` do nothing while it is set.
    if (world().store().getInt(keys::MyLevel) <= 5)
        return;
    m_idle = false;
    loadClaimTime();
    if (claim_Button && !buttonAnim)
        buttonAnim = claim_Button->gameObject().getComponent<engine::Animation>();
    clearMarkers();
    layMarkers();
    placeSelector();
    startRoutine(claimTimer());
}

void DailyReward::loadClaimTime()
{
    engine::KeyValueStore& store = world().store();
    engine::DateTime now = TrustedClock::of(world()).localNow();
    std::string text = store.getText(keys::NextClaimTime);
    auto parsed = engine::parseDateText(text, engine::DateTimeKind::Local);
    // An empty text means no wait was stored yet, so only text that is present but unreadable is
    // worth a warning.
    if (!text.empty() && !parsed)
        engine::Log::warning("DailyReward: stored \"NextClaimTime\" cannot be read: {0}; the reward is ready", parsed.error());
    if (!parsed) {
        // An end one hour in the past makes the reward ready at once: at 12:00 it stores 11:00,
        // and the comparison below holds.
        nextClaimTime = now.addHours(-1);
        store.setText(keys::NextClaimTime, engine::toDateText(nextClaimTime));
        store.flush();
    } else {
        nextClaimTime = TrustedClock::boundedEnd(*parsed, now, engine::TimeSpan::fromHours(WaitHours));
        // Written back only when bounding changed the time, so a normal start causes no extra
        // write.
        if (nextClaimTime != *parsed) {
            engine::Log::warning("DailyReward: stored \"NextClaimTime\" {0} lies more than 24 h ahead; the wait ends at {1}",
                text, engine::toDateText(nextClaimTime));
            store.setText(keys::NextClaimTime, engine::toDateText(nextClaimTime));
            store.flush();
        }
    }
    canClaim = now >= nextClaimTime;
    Day = std::clamp(store.getInt(keys::Day), 0, Days);
}

void DailyReward::clearMarkers()
{
    // The markers are collected first and destroyed afterwards, so no child list changes while it
    // is being walked.
    std::vector<engine::GameObject*> doomed;
    for (auto& anchor : claimedPositions) {
        if (!anchor)
            continue;
        for (engine::Transform* child : anchor->transform().children()) {
            const std::string& name = child->gameObject().name();
            // Markers are recognised by name alone, so these texts must match the names given to
            // instances of the two templates.
            if (name == "Clear(Clone)" || name == "Clear 7 Day(Clone)")
                doomed.push_back(&child->gameObject());
        }
    }
    for (engine::GameObject* object : doomed)
        world().destroy(*object);
}

void DailyReward::layMarkers()
{
    Day = std::clamp(world().store().getInt(keys::Day), 0, Days);
    // With `Day` 3 the entries 0, 1 and 2 get a marker. The last entry of the ladder uses its own
    // template. Existing markers are not checked, so call `clearMarkers()` first or they pile up.
    for (int k = 0; k < std::min(Day, Days); ++k) {
        const engine::Ref<engine::GameObject> anchor = claimedPositions.entry(static_cast<std::size_t>(k));
        const engine::Template& marker = k == Days - 1 ? ClaimedDay7 : Claimed;
        if (!anchor || !marker)
            continue;
        world().instantiate(marker, anchor->transform().position(), transform().rotation(), &anchor->transform());
    }
}

namespace {

// A screen piece is laid over its anchor: put under it, over its whole rectangle (a tile in a row is placed
// by its row, so only the tile itself knows where it is); a world piece is moved to the anchor's place.
void moveOnto(engine::GameObject& object, engine::GameObject& anchor)
{
    auto* rect = object.getComponent<engine::UiRect>();
    if (rect && anchor.getComponent<engine::UiRect>()) {
        if (object.transform().parent() != &anchor.transform())
            object.transform().setParent(&anchor.transform(), false);
        rect->overlay = true;
        return;
    }
    object.transform().setPosition(anchor.transform().position());
}

}

// Shows `Select` for days 0 to 5 and `Select7` from 6 on, hiding the other. Above 6 `Select7` is
// not moved and stays where it was. It reads `Day` and `canClaim`, so both must be up to date
// before the call.
void DailyReward::placeSelector()
{
    if (Day < 6 && Select && claimedPositions.entry(static_cast<std::size_t>(Day)))
        moveOnto(*Select, *claimedPositions.entry(static_cast<std::size_t>(Day)));
    if (Day == 6 && Select7 && claimedPositions.entry(6))
        moveOnto(*Select7, *claimedPositions.entry(6));
    engine::Ref<engine::GameObject> inUse = Day < 6 ? Select : Select7;
    show(Day < 6 ? Select7 : Select, false);
    if (!inUse)
        return;
    inUse->setActive(true);
    // Waiting: the selector says to come back; claimable: it shines.
    if (engine::Transform* box = inUse->transform().find("MessageBox"))
        box->gameObject().setActive(!canClaim);
    if (engine::Transform* star = inUse->transform().find("Fx_Star"))
        star->gameObject().setActive(canClaim);
}

engine::Routine DailyReward::claimTimer()
{
    for (;;) {
        // Ticks before the first wait, so the text and the button are right at once and not a
        // second late.
        tick();
        co_await engine::WaitSeconds(1);
    }
}

void DailyReward::tick()
{
    engine::KeyValueStore& store = world().store();
    // Worked out anew from the clock on each tick, so late or missed ticks add no error. A span of
    // exactly zero already counts as ready.
    engine::TimeSpan span = nextClaimTime - TrustedClock::of(world()).localNow();
    bool ready = span <= engine::TimeSpan {};
    if (!ready) {
        if (timerText)
            // Whole hours: the wait can be a full 24 h (a bounded stored time), which reads "24:00:00", not "00:00:00".
            timerText->text = engine::format("{0:D2}:{1:D2}:{2:D2}", span.wholeHours(), span.minutes(), span.seconds());
        // The key marks that the pop-up was shown for the current ready period; removing it while
        // locked lets the next period show it once more.
        if (store.hasKey(keys::DailyRewardPopUp))
            store.deleteKey(keys::DailyRewardPopUp);
    } else {
        if (!store.hasKey(keys::DailyRewardPopUp)) {
            show(PopUpObj, true);
            store.setInt(keys::DailyRewardPopUp, 1);
        }
        if (timerText)
            timerText->text = "Ready!";
    }
    bool changed = canClaim != ready;
    canClaim = ready;
    // The selector is placed again only when readiness flips; the settings below are simply
    // repeated on each tick.
    if (changed)
        placeSelector();
    show(Shining, ready);
    if (claim_Button)
        claim_Button->interactable = ready;
    if (buttonAnim)
        buttonAnim->setEnabled(ready);
}

void DailyReward::update()
{
    // A finished ladder stays on display until the next wait is over, and only then starts again
    // from day 0.
    if (m_idle || !canClaim || world().store().getInt(keys::Day) != Days)
        return;
    show(Select7, false);
    Day = 0;
    world().store().setInt(keys::Day, 0);
    clearMarkers();
    placeSelector();
}

void DailyReward::ClaimButton()
{
    if (m_idle || !canClaim)
        return;
    engine::World& w = world();
    engine::KeyValueStore& store = w.store();
    clearMarkers();
    // Covers a claim that arrives before `update()` has restarted the ladder; otherwise `Day`
    // would grow past `Days`.
    if (Day == Days) {
        Day = 0;
        store.setInt(keys::Day, 0);
        store.flush();
    }
    // Must be read before `Day` goes up: the first claim takes rung 0, then shows picture 0 and
    // logs day 1.
    const Rung& rung = Ladder[static_cast<std::size_t>(Day)];
    if (moneySystem)
        moneySystem->Money += static_cast<float>(rung.coins);
    if (rung.punch)
        store.setInt(keys::PunchPowerCounts, store.getInt(keys::PunchPowerCounts) + rung.punch);
    if (Day == Days - 1)
        show(Select7, false);
    Day += 1;
    store.setInt(keys::Day, Day);
    store.flush();
    // The picture of an earlier claim may still be on, so all are hidden before the new one is
    // shown.
    for (auto& picture : claimDaysinPanel)
        show(picture, false);
    show(ClaimPanel, true);
    show(claimDaysinPanel.entry(static_cast<std::size_t>(Day - 1)), true);
    // The wait runs from the moment of the claim, not from the previous end, so a late claim moves
    // the next one back too.
    nextClaimTime = TrustedClock::of(w).localNow().addHours(WaitHours);
    if (callNotification)
        callNotification->DailyReward();
    store.setText(keys::NextClaimTime, engine::toDateText(nextClaimTime));
    // The claim ends this period: the next one offers the pop-up again, even when the clock reaches it before a
    // tick has seen the reward locked.
    store.deleteKey(keys::DailyRewardPopUp);
    store.flush();
    // Locks further claims without waiting for a tick. The next tick then sees no change, so the
    // selector has to be placed here, after this line.
    canClaim = false;
    layMarkers();
    placeSelector();
    engine::Log::info("DailyReward: day {0} claimed, {1} coins", Day, rung.coins);
}
