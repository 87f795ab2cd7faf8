/*
 * Scales an object up when it is enabled and down again after hide(), then deactivates it.
 * m_progress runs from 0 to 1 and back in unscaled time, and apply() turns it into the local scale
 * according to the state.
 */
#include "UiTransition.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

namespace {

// Ease-out with a little overshoot: a panel lands rather than stops.
float easeOutBack(float t)
{
    constexpr float c1 = 1.4f;
    constexpr float c3 = c1 + 1;
    float u = t - 1;
    // Gives 0 at t = 0 and 1 at t = 1, but already 1.05 at t = 0.5, which is the overshoot.
    return 1 + c3 * u * u * u + c1 * u * u;
}

}

void UiTransition::onEnable()
{
    m_state = State::Showing;
    m_progress = 0;
    // Applied at once, so the object does not wait for the first update() at its full size.
    apply();
}

void UiTransition::onDisable()
{
    m_state = State::Hidden;
    m_progress = 0;
    transform().setLocalScale({ 1, 1, 1 });
}

void UiTransition::hide()
{
    // Otherwise m_progress is kept, so hiding a panel that is still opening takes only as long as
    // it has been opening.
    if (m_state == State::Hidden)
        return;
    m_state = State::Hiding;
}

void UiTransition::update()
{
    if (m_state != State::Showing && m_state != State::Hiding)
        return;
    // A duration of zero or less finishes in a single update.
    float step = duration > 0 ? time().unscaledDeltaTime() / duration : 1.0f;
    if (m_state == State::Showing) {
        m_progress = std::min(1.0f, m_progress + step);
        if (m_progress >= 1)
            m_state = State::Shown;
        apply();
        return;
    }
    m_progress = std::max(0.0f, m_progress - step);
    apply();
    if (m_progress <= 0)
        gameObject().setActive(false);
}

void UiTransition::apply()
{
    float shape = m_state == State::Hiding ? m_progress * m_progress : easeOutBack(m_progress);
    float scale = hiddenScale + (1 - hiddenScale) * shape;
    transform().setLocalScale({ scale, scale, 1 });
}

// Looks at the object itself and every parent, since a hiding panel takes its whole subtree with
// it.
bool closing(const GameObject& object)
{
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* transition = t->gameObject().getComponent<UiTransition>();
        if (transition && transition->isActiveAndEnabled() && transition->state() == UiTransition::State::Hiding)
            return true;
    }
    return false;
}

}
