/*
 * Enabling records the text and image alphas, each update past the hold scales those recorded
 * values, and disabling restores them.
 */
#include "UiFade.h"

#include "UiImage.h"
#include "UiText.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void UiFade::onEnable()
{
    m_elapsed = 0;
    if (const auto* text = gameObject().getComponent<UiText>())
        m_textAlpha = text->color.a;
    if (const auto* image = gameObject().getComponent<UiImage>())
        m_imageAlpha = image->color.a;
}

void UiFade::onDisable()
{
    // Without this the next onEnable would record a faded alpha as the full one.
    setAlpha(1);
}

void UiFade::update()
{
    m_elapsed += time().unscaledDeltaTime();
    if (m_elapsed <= hold)
        return;
    // With hold 2.5 and fade 0.6, 2.8 s elapsed gives 0.5; a zero fade skips the division and ends
    // at once.
    float left = fade > 0 ? 1 - (m_elapsed - hold) / fade : 0;
    if (left > 0) {
        setAlpha(left);
        return;
    }
    gameObject().setActive(false);
}

void UiFade::setAlpha(float factor)
{
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (auto* text = gameObject().getComponent<UiText>())
        text->color.a = m_textAlpha * factor;
    if (auto* image = gameObject().getComponent<UiImage>())
        image->color.a = m_imageAlpha * factor;
}

}
