// UiFade: a UI notice that has its moment and goes: shown, it stays for `hold` seconds, fades out over
// `fade` seconds and then deactivates its object. Showing it again starts over at full colour.
//
// What fades is the alpha of the object's own UiText and UiImage (their colours as they were when shown, so
// a component that recolours the notice meanwhile is kept). Time is the loop's unscaled frame time, so a
// notice fades in a paused game too and headless runs repeat exactly.
#pragma once

#include "engine/Component.h"

namespace engine {

class UiFade final : public Component {
public:
    float hold { 2.5f };
    float fade { 0.6f };

    bool fading() const { return m_elapsed > hold; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void setAlpha(float factor);

    float m_elapsed { 0 };
    float m_textAlpha { 1 };
    float m_imageAlpha { 1 };
};

}
