/*
 * Runs one placard through open, counting, ended and closed. open() resets the state and shows the
 * object, update() takes frame time off the countdown and reports its end once, and close() hides
 * the object and tells the owner. Closing a placard early stops the count, so the end is then
 * never reported.
 */
#include "AdPlacard.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sdk {

void AdPlacard::open(const std::string& networkName, double seconds)
{
    m_left = seconds;
    // No rounded-up time from zero on equals -1, so a reopened placard writes its text anew.
    m_shownSeconds = -1;
    m_ended = false;
    m_open = true;
    if (title)
        title->text = (kind == Kind::Rewarded ? "Rewarded video by " : "Advertisement by ") + networkName;
    if (closeControl)
        closeControl->setActive(kind == Kind::Rewarded);
    gameObject().setActive(true);
    showWholeSeconds();
}

void AdPlacard::close()
{
    if (!m_open)
        return;
    // Cleared before the callback, so a close() made from inside onClosed does nothing.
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
        m_left -= time().deltaTime();
        if (m_left <= 0) {
            m_left = 0;
            m_ended = true;
            if (closeControl)
                closeControl->setActive(true);
            if (onCountdownEnded)
                onCountdownEnded();
        }
        showWholeSeconds();
        // autoClose is looked at on a later frame, so the end is reported before the close.
        return;
    }
    if (autoClose)
        close();
}

void AdPlacard::showWholeSeconds()
{
    if (!countdownText)
        return;
    int seconds = static_cast<int>(std::ceil(m_left));
    if (seconds == m_shownSeconds)
        return;
    m_shownSeconds = seconds;
    // At most 15 characters: the text stays in the string's own buffer.
    char line[16];
    int n = 0;
    if (m_ended || seconds <= 0)
        n = std::snprintf(line, sizeof line, kind == Kind::Rewarded ? "Reward earned" : "Tap to close");
    else
        n = std::snprintf(line, sizeof line, kind == Kind::Rewarded ? "Reward in %d s" : "Close in %d s", seconds % 1000);
    // snprintf returns the length it wanted, or a negative value on error; both are brought within
    // the buffer.
    countdownText->text.assign(line, static_cast<std::size_t>(std::max(0, std::min(n, 15))));
}

}
