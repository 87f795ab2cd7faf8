// Time: the clocks a frame sees, all advanced by the World's loop and never read from the system.
//
// Game time is scaled by timeScale; a frame's delta is clamped to maximumDeltaTime so that a stall is not
// replayed as one huge step, and the physics steps catch up on at most that much. Inside a physics step
// delta() reads the fixed step, as game code written for either callback expects.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kDefaultFixedDelta = 0.02f;
    static constexpr float kDefaultMaximumDelta = 0.3333f;

    double time() const { return m_time; }
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    float frameDeltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double unscaledTime() const { return m_unscaledTime; }
    double realtimeSinceStartup() const { return m_realTime; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    double fixedTime() const { return m_fixedTime; }
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    float timeScale() const { return m_timeScale; }
    std::uint64_t frameCount() const { return m_frameCount; }
    bool inFixedStep() const { return m_inFixedStep; }
    int targetFrameRate() const { return m_targetFrameRate; }

    void setTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(float step) { m_fixedDeltaTime = step > 0.0001f ? step : 0.0001f; }
    void setMaximumDeltaTime(float limit) { m_maximumDeltaTime = limit; }
    // -1 means "as fast as the display allows"; the front end reads it.
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }

private:
    friend class World;

    void beginFrame(float realDelta);
    // Returns true while another fixed step is due, advancing fixedTime.
    bool nextFixedStep();
    void setInFixedStep(bool inside) { m_inFixedStep = inside; }

    double m_time { 0 };
    double m_unscaledTime { 0 };
    double m_realTime { 0 };
    double m_fixedTime { 0 };
    double m_fixedAccumulator { 0 };
    float m_deltaTime { 0 };
    float m_unscaledDeltaTime { 0 };
    float m_fixedDeltaTime { kDefaultFixedDelta };
    float m_maximumDeltaTime { kDefaultMaximumDelta };
    float m_timeScale { 1 };
    std::uint64_t m_frameCount { 0 };
    int m_targetFrameRate { -1 };
    bool m_inFixedStep { false };
};

}
