/*
 * Passes a command's one completion, with the command and its result, on to its subscribers, and
 * takes the command's log text from its type name.
 */
#include "AbstractCommand.h"

#include "framework/utils/TypeName.h"

#include "engine/Log.h"

namespace framework {

std::string ICommand::toString() const
{
    return typeNameOf(*this);
}

rx::Subscription AbstractCommand::subscribeCompleted(CompletedHandler handler)
{
    return m_completed.subscribe([handler = std::move(handler)](const Completion& c) { handler(*c.command, c.result); });
}

void AbstractCommand::onCompleted(bool result)
{
    if (m_isCompleted) {
        engine::Log::warning("Command {0} completed more than once; ignored", toString());
        return;
    }
    // Null when no shared_ptr owns the command; its owner must then keep it alive until every
    // subscriber has been told.
    std::shared_ptr<AbstractCommand> keepAlive = weak_from_this().lock();
    m_isCompleted = true;
    m_completed.onNext({ this, result });
}

}
