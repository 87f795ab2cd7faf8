/*
 * Connects a list of buttons to one shared click sound.
 */
#include "game/menus/ClickSound.h"

ClickSound::ClickSound()
{
    expose("PlayClickSound", &ClickSound::PlayClickSound);
}

void ClickSound::start()
{
    // The listeners hold a handle and test it, since a button may outlive this component.
    engine::Ref<ClickSound> self(*this);
    for (const auto& control : button) {
        if (control)
            control->addListener([self] {
                if (self)
                    self->PlayClickSound();
            });
    }
}

void ClickSound::PlayClickSound()
{
    if (audiosource)
        audiosource->play();
}
