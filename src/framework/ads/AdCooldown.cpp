/*
 * Pairs one main-loop timer with a completed flag; expiry and a manual stop both end in
 * stopCooldown().
 */
#include "AdCooldown.h"

namespace framework {

AdCooldown::AdCooldown(std::shared_ptr<AdCooldownConfig> config, rx::MainLoop& loop)
    : m_config(std::move(config))
    , m_loop(loop)
{
}

void AdCooldown::startCooldown()
{
    // Drop the earlier timer first, or it could complete the restarted cooldown early.
    m_timer.dispose();
    if (m_config->cooldown() == 0) {
        m_cooldownCompleted = true;
        return;
    }
    m_cooldownCompleted = false;
    m_timer = m_loop.timer(m_config->cooldown(), [this] { stopCooldown(); });
}

void AdCooldown::stopCooldown()
{
    m_timer.dispose();
    m_cooldownCompleted = true;
}

}
