// AdCooldown: the running state of one configured cooldown: whether an ad under it may be shown now.
//
//   state       | startCooldown()                      | timer fires / stopCooldown()
//   ------------+--------------------------------------+-----------------------------
//   made        | running (completed at once if 0 s)   | completed
//   running     | running again, for its full length   | completed
//   completed   | running (completed at once if 0 s)   | completed
//
// The timer counts game time on the main loop, so time while the application is paused or the time scale is
// 0 does not count, and completion is seen from the first frame its clock reaches the length.
#pragma once

#include "AdCooldownConfig.h"

#include "rx/MainLoop.h"

#include <memory>

namespace framework {

class AdCooldown {
public:
    AdCooldown(std::shared_ptr<AdCooldownConfig> config, rx::MainLoop& loop);

    const AdCooldownConfig& config() const { return *m_config; }
    bool cooldownCompleted() const { return m_cooldownCompleted; }

    void startCooldown();
    void stopCooldown();

private:
    std::shared_ptr<AdCooldownConfig> m_config;
    rx::MainLoop& m_loop;
    bool m_cooldownCompleted { false };
    rx::Subscription m_timer;
};

}
