// SequenceCommand: runs its children one after another in the order they were added.
//
// Each child is taken from the queue when it starts; the next starts when it succeeds. The first failure
// logs "Error on execute command {type}. Sequence command failed." and completes the sequence with false;
// the children still queued never start. An empty sequence completes with true inside execute(). A child
// that completes inside its own execute() starts the next one before returning, so a chain of such
// children runs nested inside the first execute() call.
#pragma once

#include "MacroCommand.h"

#include <deque>

namespace framework {

class SequenceCommand : public MacroCommand {
public:
    using Factory = framework::Factory<std::shared_ptr<SequenceCommand>>;

    void add(std::shared_ptr<ICommand> command) override { m_commands.push_back(std::move(command)); }
    void execute() override { runNextCommand(); }
    std::size_t queuedCount() const { return m_commands.size(); }

private:
    void runNextCommand();
    void onCommandCompleted(ICommand& command, bool result);

    std::deque<std::shared_ptr<ICommand>> m_commands;
    std::shared_ptr<ICommand> m_running;
    rx::Subscription m_runningSubscription;
};

}
