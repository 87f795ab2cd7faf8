// UiSlider: a value between min and max, set by dragging or by code.
#pragma once

#include "engine/Component.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

class UiSlider final : public Component {
public:
    float minValue { 0 };
    float maxValue { 1 };
    bool interactable { true };
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return m_value; }
    void setValue(float value)
    {
        float clamped = std::clamp(value, minValue, maxValue);
        // Compared after clamping, so dragging further past an end does not notify again.
        if (clamped == m_value)
            return;
        // Stored before the listeners run, so value() already agrees with their argument.
        m_value = clamped;
        for (auto& listener : onValueChanged)
            listener(m_value);
    }
    // A value of 15 in 10..20 gives 0.5; an empty range gives 0 instead of dividing by zero.
    float normalizedValue() const { return maxValue > minValue ? (m_value - minValue) / (maxValue - minValue) : 0.0f; }

private:
    float m_value { 0 };
};

}
