// Canvas: the root of a screen-space UI, laid out in reference pixels and scaled to the screen.
//
// The reference resolution is 1080 x 1920; the scale matches width and height halfway (in log space), so a
// portrait layout keeps its proportions on any window. Canvases with a higher sort order draw and pick on top.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas final : public Component {
public:
    glm::vec2 referenceResolution() const { return m_reference; }
    void setReferenceResolution(glm::vec2 size) { m_reference = size; }
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }
    // Reference pixels along the top edge kept clear for what stands above the canvas (an ad banner): the
    // canvas's children lay out in the screen less that band.
    float topInset() const { return m_topInset; }
    void setTopInset(float pixels) { m_topInset = pixels; }
    // Screen pixels per reference pixel for the given screen size.
    float scaleFactor(glm::vec2 screenSize) const;

private:
    glm::vec2 m_reference { 1080, 1920 };
    int m_sortOrder { 0 };
    float m_topInset { 0 };
};

}
