#include "Canvas.h"

#include <cmath>

namespace engine {

float Canvas::scaleFactor(glm::vec2 screenSize) const
{
    if (screenSize.x <= 0 || screenSize.y <= 0 || m_reference.x <= 0 || m_reference.y <= 0)
        return 1.0f;
    // The geometric mean of the two axis ratios: halfway between matching width and matching height.
    return std::sqrt((screenSize.x / m_reference.x) * (screenSize.y / m_reference.y));
}

}
