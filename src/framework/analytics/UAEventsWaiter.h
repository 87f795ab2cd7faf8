// UAEventsWaiter: the second start-up waiter (order 1, after the Firebase one, so its ids may be stored):
// starts the user-acquisition session and reports success at once.
#pragma once

#include "UAEventsController.h"

#include "framework/loading/AbstractWaiter.h"

namespace framework {

class UAEventsWaiter : public AbstractWaiter {
public:
    using Inject = framework::Inject<ActionCommand::Factory, rx::MainLoop, Optional<BootJournal>, UAEventsController>;

    UAEventsWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
        std::shared_ptr<BootJournal> journal, std::shared_ptr<UAEventsController> uaEventsController);

    std::int32_t order() const override { return 1; }

protected:
    void execute() override;

private:
    std::shared_ptr<UAEventsController> m_uaEventsController;
};

}
