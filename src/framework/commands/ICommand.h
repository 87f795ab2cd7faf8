// ICommand: a single-use asynchronous step that is started once and reports once whether it succeeded.
//
// A command may complete inside execute() or much later (a timer, a network answer, some frames on); the
// caller subscribes to its completion instead of polling. Disposing the returned subscription unsubscribes.
#pragma once

#include "rx/Subscription.h"

#include <functional>
#include <string>

namespace framework {

class ICommand {
public:
    using CompletedHandler = std::function<void(ICommand& command, bool result)>;

    virtual ~ICommand() = default;
    virtual rx::Subscription subscribeCompleted(CompletedHandler handler) = 0;
    virtual void execute() = 0;
    // The command's text form in logs: its type name.
    virtual std::string toString() const;
};

}
