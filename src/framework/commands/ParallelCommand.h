// ParallelCommand: starts all its children at once and succeeds when every one has succeeded.
//
// The first failure logs "Error on execute command {type}. Parallel command failed." and completes with
// false at once; the other children keep running and their results are ignored (the failed child stays in
// the list, so it never empties again). An empty parallel command completes with true inside execute().
// execute() walks a copy of the list, because children that finish at once leave the live list meanwhile.
#pragma once

#include "MacroCommand.h"

#include <utility>
#include <vector>

namespace framework {

class ParallelCommand : public MacroCommand {
public:
    using Factory = framework::Factory<std::shared_ptr<ParallelCommand>>;

    void add(std::shared_ptr<ICommand> command) override { m_commands.push_back(std::move(command)); }
    void execute() override;
    std::size_t pendingCount() const { return m_commands.size(); }

private:
    void onCommandCompleted(ICommand& command, bool result);

    std::vector<std::shared_ptr<ICommand>> m_commands;
    std::vector<std::pair<ICommand*, rx::Subscription>> m_subscriptions;
};

}
