/*
 * Turns a click on an enabled, interactable button into its effects in a fixed order: the counter,
 * the hook shared by all buttons, the bound operations, then the listeners.
 */
#include "UiButton.h"

#include "engine/Log.h"

namespace engine {

namespace {
std::function<void(UiButton&)>& clickHook()
{
    // A function-local static is built on first use, so a hook set during another file's static
    // initialisation still finds it constructed.
    static std::function<void(UiButton&)> hook;
    return hook;
}
}

void UiButton::setClickHook(std::function<void(UiButton&)> hook)
{
    clickHook() = std::move(hook);
}

bool UiButton::click()
{
    if (!interactable || !isActiveAndEnabled())
        return false;
    ++m_clicks;
    if (clickHook())
        clickHook()(*this);
    // Copies: an operation may change the lists (a panel rebinding its buttons).
    auto operations = onClick;
    auto callbacks = listeners;
    for (auto& bound : operations) {
        if (Component* target = bound.target.get()) {
            if (auto called = target->callOperation(bound.operation); !called)
                Log::error("Button \"{0}\": {1}", name(), called.error());
        }
    }
    for (auto& callback : callbacks)
        callback();
    return true;
}

}
