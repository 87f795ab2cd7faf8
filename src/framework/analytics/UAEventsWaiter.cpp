/*
 * Runs the controller's init() inside execute() and completes only after it returns, so the
 * session start is done by the time success is reported.
 */
#include "UAEventsWaiter.h"

namespace framework {

UAEventsWaiter::UAEventsWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
    std::shared_ptr<BootJournal> journal, std::shared_ptr<UAEventsController> uaEventsController)
    : AbstractWaiter(std::move(commandFactory), std::move(loop), std::move(journal))
    , m_uaEventsController(std::move(uaEventsController))
{
}

void UAEventsWaiter::execute()
{
    m_uaEventsController->init();
    complete(true);
}

}
