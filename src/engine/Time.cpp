#include "Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realDelta)
{
    realDelta = std::max(realDelta, 0.0f);
    m_realTime += realDelta;
    m_unscaledDeltaTime = std::min(realDelta, m_maximumDeltaTime);
    m_deltaTime = m_unscaledDeltaTime * m_timeScale;
    m_unscaledTime += m_unscaledDeltaTime;
    m_time += m_deltaTime;
    m_fixedAccumulator += m_deltaTime;
    ++m_frameCount;
}

bool Time::nextFixedStep()
{
    // A small tolerance keeps 0.02 s frames from drifting into a missed step through rounding.
    if (m_fixedAccumulator + 1e-7 < m_fixedDeltaTime)
        return false;
    m_fixedAccumulator -= m_fixedDeltaTime;
    m_fixedTime += m_fixedDeltaTime;
    return true;
}

}
