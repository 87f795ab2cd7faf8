#include "UiPulse.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiPulse::beat()
{
    m_left = static_cast<float>(std::max(0, beats)) * period;
}

void UiPulse::onDisable()
{
    m_left = 0;
    transform().setLocalScale({ 1, 1, 1 });
}

void UiPulse::update()
{
    if (m_left <= 0)
        return;
    m_left = std::max(0.0f, m_left - time().unscaledDeltaTime());
    float scale = 1;
    if (m_left > 0 && period > 0) {
        // Each beat is one half sine: up to the peak and back, with no jump where two beats meet.
        float phase = std::fmod(m_left, period) / period;
        scale = 1 + (peak - 1) * std::sin(phase * 3.14159265f);
    }
    transform().setLocalScale({ scale, scale, 1 });
}

}
