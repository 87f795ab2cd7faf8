// CheckSound: music starts muted once per install: on the first run ("FirstTimePlayingForMuteMusic" 0) it
// stores "MuteMusic" = 1 and sets the flag.
//
// It acts when created rather than before its first frame, so that every SettingsSystem of the scene, which
// reads "MuteMusic" before its own first frame, already sees the muted default.
#pragma once

#include "engine/Component.h"

class CheckSound final : public engine::Component {
public:
    void awake() override;
};
