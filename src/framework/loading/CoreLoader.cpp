/*
 * Drives the boot command from a routine: start() launches load(), which executes the sequence,
 * yields frame by frame until it completes, then announces the end.
 */
#include "CoreLoader.h"

#include "engine/Log.h"

namespace framework {

void CoreLoader::inject(std::shared_ptr<IWaitersController> waitersController, std::shared_ptr<BootJournal> journal)
{
    m_waitersController = std::move(waitersController);
    m_journal = std::move(journal);
}

rx::Subscription CoreLoader::subscribeLoadingCompleted(std::function<void()> handler)
{
    return m_loadingCompleted.subscribe([handler = std::move(handler)](const rx::Unit&) { handler(); });
}

void CoreLoader::start()
{
    // A duplicate leaves before the routine starts, so it never executes the sequence.
    if (isDuplicate())
        return;
    if (!m_waitersController) {
        engine::Log::error("CoreLoader has no waiters controller; the boot sequence cannot run");
        return;
    }
    startRoutine(load());
}

engine::Routine CoreLoader::load()
{
    std::shared_ptr<AbstractCommand> sequence = m_waitersController->getWaitersLoader();
    sequence->execute();
    while (!sequence->isCompleted())
        co_await engine::WaitFrame {};
    // Set before the event is raised, so a handler that asks loadingCompleted() already gets true.
    m_loaded = true;
    if (m_journal)
        m_journal->note("Loading completed");
    else
        engine::Log::info("Loading completed");
    m_loadingCompleted.onNext({});
}

}
