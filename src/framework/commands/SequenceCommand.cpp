/*
 * Two methods take turns: runNextCommand() starts the front child, and that child's completion
 * either calls it again or ends the sequence with false. m_running keeps a child that finishes
 * later alive meanwhile.
 */
#include "SequenceCommand.h"

#include "engine/Log.h"

namespace framework {

void SequenceCommand::runNextCommand()
{
    if (m_commands.empty()) {
        m_running.reset();
        onCompleted(true);
        return;
    }
    // Held here as well: a child finishing at once starts the next, which replaces m_running underneath.
    std::shared_ptr<ICommand> child = std::move(m_commands.front());
    m_commands.pop_front();
    m_running = child;
    m_runningSubscription = child->subscribeCompleted([this](ICommand& command, bool result) { onCommandCompleted(command, result); });
    child->execute();
}

void SequenceCommand::onCommandCompleted(ICommand& command, bool result)
{
    // Disposed before the next child starts, because that child's subscription goes into the same
    // member.
    m_runningSubscription.dispose();
    if (result) {
        runNextCommand();
        return;
    }
    engine::Log::error("Error on execute command {0}. Sequence command failed.", command.toString());
    m_running.reset();
    onCompleted(false);
}

}
