#include "ActionCommand.h"

namespace framework {

void ActionCommand::execute()
{
    if (!m_action)
        return;
    std::weak_ptr<AbstractCommand> weak = weak_from_this();
    if (weak.expired()) {
        // Not shared (made on the stack by its owner): the owner keeps it alive for as long as it runs.
        m_action([this](bool result) { onCompleted(result); });
        return;
    }
    m_action([weak](bool result) {
        if (auto self = weak.lock())
            static_cast<ActionCommand&>(*self).onCompleted(result);
    });
}

}
