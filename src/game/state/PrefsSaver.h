// PrefsSaver: what the two savers share: the first-run rule and saving at every focus, pause and quit.
//
// When created, a saver loads its keys; on a fresh install (no "PlayingFirstTime") it first writes every
// first-run value of both savers with that flag, at once (FirstRunValues.h): a kill in the first level must
// not cost a new player the starter gifts. Either direction of a focus or pause change may be the last moment
// before the process is gone, and a desktop window can close without either, so all three save. All else the
// store writes out at pause, scene change and quit.
#pragma once

#include "engine/Component.h"

class PrefsSaver : public engine::Component {
public:
    virtual void Save() = 0;
    virtual void Load() = 0;

    void awake() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

protected:
    // `name` is the saver's component name, for its warnings.
    explicit PrefsSaver(const char* name);
    // False, with a warning, for a reference the scene left empty: its keys keep their stored values.
    bool present(bool set, const char* what) const;

private:
    const char* m_name;
};
