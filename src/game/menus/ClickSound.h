// ClickSound: every listed button plays the click sound `audiosource` when clicked (wired before the first
// frame; buttons the scene left empty are skipped). Listing the source among the settings' effect sources
// lets the effects switch mute it too.
#pragma once

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiButton.h"

#include <vector>

class ClickSound final : public engine::Component {
public:
    ClickSound();

    engine::LinkList<engine::UiButton> button;
    engine::Link<engine::AudioSource> audiosource;

    static auto links()
    {
        using T = ClickSound;
        return engine::links(engine::required("button", &T::button),
            engine::required("audiosource", &T::audiosource));
    }

    void PlayClickSound();

    void start() override;
};
