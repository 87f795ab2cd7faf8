/*
 * Builds and runs a full-screen test ad with a countdown, as a rewarded or an interstitial
 * placard. build() creates the whole object tree once, hidden; open() resets the countdown and
 * shows it, update() counts down each frame, and close() hides it again, so one placard can be
 * opened many times. m_open and m_ended hold the state: open and counting, open and ended, or
 * closed. The owner learns of the end and of the closing through onCountdownEnded and onClosed,
 * either of which may be unset.
 */
#include "AdPlacard.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sdk {

namespace {

// A test ad's neutral greys, the amber of its badge and one blue for the countdown.
constexpr glm::vec4 kBackdrop { 0.16f, 0.17f, 0.2f, 1 };
constexpr glm::vec4 kCard { 0.97f, 0.97f, 0.98f, 1 };
constexpr glm::vec4 kInk { 0.11f, 0.12f, 0.15f, 1 };
constexpr glm::vec4 kQuietInk { 0.3f, 0.31f, 0.36f, 1 };
constexpr glm::vec4 kBadge { 1.0f, 0.78f, 0.26f, 1 };
constexpr glm::vec4 kTrack { 0.86f, 0.87f, 0.9f, 1 };
constexpr glm::vec4 kProgress { 0.16f, 0.4f, 0.86f, 1 };
// showCloseControl() puts kCard text on this dark face and kInk text on the light kSkipFace, so a
// changed face needs a look at its text colour too.
constexpr glm::vec4 kCloseFace { 0.2f, 0.22f, 0.28f, 1 };
constexpr glm::vec4 kSkipFace { 0.86f, 0.87f, 0.9f, 1 };
constexpr glm::vec4 kDone { 0.18f, 0.6f, 0.3f, 1 };

engine::UiText& inkText(engine::World& world, const char* name, engine::GameObject& parent, const char* text, float size, glm::vec2 box,
    glm::vec4 color = kInk)
{
    engine::UiText& label = engine::uiText(world, name, parent, text, size, { 0, 0 }, box);
    label.color = color;
    return label;
}

engine::UiImage& face(engine::GameObject& object, glm::vec4 color, engine::UiShape shape = engine::UiShape::RoundedRectangle)
{
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = shape;
    image.color = color;
    return image;
}

engine::UiImage& ring(engine::World& world, const char* name, engine::GameObject& dial, glm::vec4 color)
{
    auto& object = world.createObject(name, dial);
    object.addComponent<engine::UiRect>().fillParent();
    engine::UiImage& image = face(object, color, engine::UiShape::Ring);
    image.ringWidth = 28;
    // The rings are only drawn; they take no presses.
    image.raycastTarget = false;
    return image;
}

}

AdPlacard& AdPlacard::build(engine::World& world, engine::GameObject& parent, Kind kind)
{
    bool rewarded = kind == Kind::Rewarded;
    engine::GameObject& object = world.createObject(rewarded ? "RewardedPlacard" : "InterstitialPlacard", parent);
    object.addComponent<engine::UiRect>().fillParent();
    // Opaque and taking every press, so nothing under the placard shows or can be tapped while it is up.
    face(object, kBackdrop, engine::UiShape::Rectangle);
    auto& placard = object.addComponent<AdPlacard>();
    placard.kind = kind;

    engine::UiStack& card = engine::uiStack(world, "Card", object, engine::UiAxis::Vertical, { 860, 1100 }, 36);
    card.mainAlign = engine::UiAlign::Start;
    card.padding = { 50, 50, 60, 60 };
    face(card.gameObject(), kCard).cornerRadius = 44;

    auto& badge = engine::uiObject(world, "Badge", card.gameObject(), {}, {}, { 240, 76 });
    face(badge, kBadge).cornerRadius = 38;
    inkText(world, "Label", badge, "Test ad", 44, { 220, 70 });
    inkText(world, "Format", card.gameObject(), rewarded ? "Rewarded video" : "Interstitial", 72, { 760, 100 });
    // Left empty here, like the seconds and the status line: open() fills them in for each ad.
    placard.m_unit = inkText(world, "Unit", card.gameObject(), "", 40, { 760, 60 }, kQuietInk);

    auto& dial = engine::uiObject(world, "Dial", card.gameObject(), {}, {}, { 340, 340 });
    ring(world, "Track", dial, kTrack);
    placard.m_progress = ring(world, "Progress", dial, kProgress);
    placard.m_seconds = inkText(world, "Seconds", dial, "", 120, { 220, 160 });
    // Where the seconds stood, once they ran out: the countdown is done.
    auto& done = engine::uiObject(world, "Done", dial, { 0.5f, 0.5f }, { 0, 0 }, { 170, 170 });
    face(done, kDone, engine::UiShape::Sprite).sprite = "check";
    done.getComponent<engine::UiImage>()->raycastTarget = false;
    placard.m_done = done;
    placard.m_status = inkText(world, "Countdown", card.gameObject(), "", 48, { 760, 70 });

    auto& close = engine::uiObject(world, rewarded ? "RewardedPlacardClose" : "InterstitialPlacardClose", card.gameObject(), {}, {}, { 560, 130 });
    placard.m_closeFace = face(close, kCloseFace);
    placard.m_closeFace->cornerRadius = 40;
    placard.m_closeLabel = inkText(world, "Label", close, "Close", 50, { 520, 110 });
    // The listener holds a Ref rather than a plain pointer, so a press that comes after the
    // placard is gone finds null and does nothing.
    engine::Ref<AdPlacard> ref(placard);
    close.addComponent<engine::UiButton>().addListener([ref] {
        if (AdPlacard* p = ref.get())
            p->close();
    });
    placard.m_close = close;
    // Hidden until open().
    object.setActive(false);
    return placard;
}

void AdPlacard::open(const std::string& adUnitId, double seconds)
{
    // A negative duration counts as 0, and the countdown then ends on the first update().
    m_total = std::max(seconds, 0.0);
    m_left = m_total;
    // No real value is negative, so showWholeSeconds() below writes its texts even when the last
    // ad stopped at the same number.
    m_shownSeconds = -1;
    m_ended = false;
    m_open = true;
    if (m_unit)
        m_unit->text = "Ad unit: " + adUnitId;
    showCloseControl();
    gameObject().setActive(true);
    showWholeSeconds();
}

void AdPlacard::close()
{
    if (!m_open)
        return;
    // Cleared, and the object hidden, before the callback runs: a second close() from inside
    // onClosed returns at once, and an open() from there is not undone here.
    m_open = false;
    gameObject().setActive(false);
    if (onClosed)
        onClosed();
}

void AdPlacard::update()
{
    if (!m_open)
        return;
    if (!m_ended) {
        // The game's clock stands still under a full-screen ad; the ad's own runs on.
        m_left -= time().unscaledDeltaTime();
        if (m_left <= 0) {
            m_left = 0;
            // Set before the callback, so onCountdownEnded comes once per open(), with the close
            // control already in its final state.
            m_ended = true;
            showCloseControl();
            if (onCountdownEnded)
                onCountdownEnded();
        }
        // 3.75 of 15 seconds left fills a quarter of the ring; a total of 0 must not be divided
        // by.
        if (m_progress)
            m_progress->fillAmount = m_total > 0 ? static_cast<float>(m_left / m_total) : 0.0f;
        showWholeSeconds();
        // Returning here leaves the automatic close to a later update(), so the finished state is
        // not skipped in the frame that reaches it.
        return;
    }
    if (autoClose)
        close();
}

void AdPlacard::showCloseControl()
{
    engine::GameObject* close = m_close.get();
    if (!close)
        return;
    bool rewarded = kind == Kind::Rewarded;
    // A rewarded ad can be left at any time, an interstitial only once it has ended. Leaving a
    // rewarded one early calls onClosed with no onCountdownEnded before it.
    close->setActive(rewarded || m_ended);
    if (m_done)
        m_done->setActive(m_ended);
    if (m_seconds)
        m_seconds->gameObject().setActive(!m_ended);
    // The checks above have already switched the check mark and the seconds; only the wording and
    // colours need both of these.
    if (!m_closeLabel || !m_closeFace)
        return;
    // Before the reward the way out is a quiet one; after it, the one thing left to do.
    bool skip = rewarded && !m_ended;
    m_closeLabel->text = skip ? "Skip (no reward)" : "Close";
    m_closeLabel->color = skip ? kInk : kCard;
    m_closeFace->color = skip ? kSkipFace : kCloseFace;
}

void AdPlacard::showWholeSeconds()
{
    // Rounded up, so 4.2 seconds left shows 5, and 0 appears only when nothing is left. The texts
    // are rewritten just when this number changes, not every frame.
    int seconds = static_cast<int>(std::ceil(m_left));
    if (seconds == m_shownSeconds)
        return;
    m_shownSeconds = seconds;
    // Refills the ring at open(), where a finished run left it at 0; from then on update() sets
    // it.
    if (m_progress && seconds == static_cast<int>(std::ceil(m_total)))
        m_progress->fillAmount = 1;
    // At most 15 characters: the texts stay in their strings' own buffers.
    char line[16];
    if (m_seconds) {
        int n = std::snprintf(line, sizeof line, "%d", std::max(0, seconds % 1000));
        // snprintf returns the length it wanted, or a negative number on failure; the clamp keeps
        // the count within what `line` holds.
        m_seconds->text.assign(line, static_cast<std::size_t>(std::clamp(n, 0, 15)));
    }
    if (!m_status)
        return;
    bool rewarded = kind == Kind::Rewarded;
    // The remainder by 1000 keeps the number to three digits: "Reward in 999 s" is exactly 15
    // characters and fills `line` together with its terminator.
    int n = 0;
    if (m_ended || seconds <= 0)
        n = std::snprintf(line, sizeof line, rewarded ? "Reward earned" : "Ad finished");
    else
        n = std::snprintf(line, sizeof line, rewarded ? "Reward in %d s" : "Close in %d s", seconds % 1000);
    m_status->text.assign(line, static_cast<std::size_t>(std::clamp(n, 0, 15)));
}

}
