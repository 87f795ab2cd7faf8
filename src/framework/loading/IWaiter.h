// IWaiter, IWaitersController: a start-up step the boot sequence waits for, and who assembles the sequence.
#pragma once

#include "IOrder.h"

#include "framework/commands/AbstractCommand.h"

#include <memory>

namespace framework {

class IWaiter : public virtual IOrder {
public:
    // The command that runs this waiter; nullptr leaves the waiter out of the boot sequence.
    virtual std::shared_ptr<AbstractCommand> getWaiter() = 0;
};

class IWaitersController {
public:
    virtual ~IWaitersController() = default;
    virtual std::shared_ptr<AbstractCommand> getWaitersLoader() = 0;
};

}
