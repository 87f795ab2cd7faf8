// ActionCommand: a command whose work is an action handed a completion callback.
//
// execute() calls the action with a callback bound to this command's completion; the action, or whatever it
// passes the callback to, calls it with true or false once the work is done, at once or later. A callback
// that outlives its command does nothing. Without an action the command never completes.
#pragma once

#include "AbstractCommand.h"

#include "framework/composition/Factory.h"

#include <functional>
#include <memory>

namespace framework {

class ActionCommand : public AbstractCommand {
public:
    using Callback = std::function<void(bool)>;
    using Action = std::function<void(Callback)>;
    using Factory = framework::Factory<std::shared_ptr<ActionCommand>, Action>;

    explicit ActionCommand(Action action)
        : m_action(std::move(action))
    {
    }
    void execute() override;

private:
    Action m_action;
};

}
