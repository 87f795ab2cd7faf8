#include "FacebookManager.h"

#include "engine/Log.h"

namespace framework {

void FacebookManager::start()
{
    if (m_underInitialization)
        return;
    if (m_sdk->isInitialized()) {
        m_sdk->activateApp();
        // An SDK that came up before this manager still counts as up, or Facebook events would wait forever.
        m_isInitialized = true;
        return;
    }
    m_underInitialization = true;
    engine::Ref<FacebookManager> alive(this);
    m_sdk->init(
        [alive] {
            if (FacebookManager* self = alive.get())
                self->onInitComplete();
        },
        [alive](bool shown) {
            if (FacebookManager* self = alive.get())
                self->m_isGameShown = shown;
        });
}

void FacebookManager::onInitComplete()
{
    m_underInitialization = false;
    if (!m_sdk->isInitialized()) {
        engine::Log::warning("Failed to Initialize the Facebook SDK");
        return;
    }
    m_sdk->activateApp();
    m_isInitialized = true;
}

}
