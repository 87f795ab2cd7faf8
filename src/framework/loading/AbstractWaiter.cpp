/*
 * Separates finishing the work from handing over the result. The command from getWaiter() enters
 * run(), the subclass later calls complete(), which just stores the outcome, and check() delivers
 * it from the main loop.
 */
#include "AbstractWaiter.h"

#include "framework/utils/TypeName.h"

#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

namespace framework {

AbstractWaiter::AbstractWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
    std::shared_ptr<BootJournal> journal)
    : m_commandFactory(std::move(commandFactory))
    , m_loop(std::move(loop))
    , m_journal(std::move(journal))
{
}

std::string AbstractWaiter::name() const
{
    return shortTypeName(typeNameOf(*this));
}

std::shared_ptr<AbstractCommand> AbstractWaiter::getWaiter()
{
    // The lambda holds a bare pointer, so the waiter must outlive the command.
    return m_commandFactory->create([this](ActionCommand::Callback callback) { run(std::move(callback)); });
}

void AbstractWaiter::run(ActionCommand::Callback callback)
{
    m_completedCallback = std::move(callback);
    m_startedAt = m_loop->world().time().realtimeSinceStartup();
    note(engine::format("Waiter {0} (order {1}) started", name(), order()));
    m_waitResult = m_loop->everyFrame([this](const std::uint64_t&) { check(); });
    // Finds a result only if complete() was called before the command ran.
    check();
    execute();
}

void AbstractWaiter::complete(bool result)
{
    m_completed = true;
    m_result = result;
}

void AbstractWaiter::check()
{
    if (!m_completed || m_reported)
        return;
    // Marked before the callback runs, so a nested or later look returns early. If complete() is
    // called twice before this point, the last result counts.
    m_reported = true;
    m_waitResult.dispose();
    double seconds = m_loop->world().time().realtimeSinceStartup() - m_startedAt;
    note(engine::format("Waiter {0} reported {1} after {2:F2} s", name(), m_result ? "true" : "false", seconds));
    // Taken out first: the callback may run the next waiter, which must not find this one's callback.
    ActionCommand::Callback callback = std::move(m_completedCallback);
    callback(m_result);
}

void AbstractWaiter::note(std::string line)
{
    if (m_journal)
        m_journal->note(std::move(line));
    else
        engine::Log::info(line);
}

}
