/*
 * Turns the injected waiters into one sequence command. Both initialize() and outside callers go
 * through getWaitersLoader(), which caches the result, so waiters are sorted and asked for their
 * commands just once.
 */
#include "WaitersController.h"

#include "framework/utils/OrderExtension.h"

#include "engine/Log.h"
#include "engine/TextFormat.h"

#include <algorithm>

namespace framework {

WaitersController::WaitersController(std::shared_ptr<bool> autoStart, std::vector<std::shared_ptr<IWaiter>> waiters,
    std::shared_ptr<MacroCommandsFactory> macroCommandsFactory, std::shared_ptr<BootJournal> journal)
    : m_autoStart(autoStart ? *autoStart : true)
    , m_waiters(std::move(waiters))
    , m_macroCommandsFactory(std::move(macroCommandsFactory))
    , m_journal(std::move(journal))
{
}

void WaitersController::initialize()
{
    if (m_autoStart)
        (void)getWaitersLoader();
}

std::shared_ptr<AbstractCommand> WaitersController::getWaitersLoader()
{
    if (m_waitersLoader) {
        engine::Log::info("Return existing waiter");
        return m_waitersLoader;
    }
    m_waitersLoader = build();
    return m_waitersLoader;
}

std::shared_ptr<AbstractCommand> WaitersController::build()
{
    std::shared_ptr<MacroCommand> sequence = m_macroCommandsFactory->create(MacroCommandType::Sequence);
    // The sorter's result is compared with zero to give std::sort its less-than test. Sorting
    // happens in place, so waiters() also shows the new order after a build; orders 2, 0, 1 become
    // 0, 1, 2.
    std::sort(m_waiters.begin(), m_waiters.end(), [](const auto& x, const auto& y) { return OrderExtension::sorter(x, y) < 0; });
    std::size_t added = 0;
    for (const auto& waiter : m_waiters) {
        if (auto command = waiter->getWaiter()) {
            sequence->add(std::move(command));
            // Counts commands, not waiters: three waiters of which one returns nullptr are logged
            // as 2.
            ++added;
        }
    }
    std::string line = engine::format("Boot sequence built with {0} waiters", static_cast<std::int64_t>(added));
    if (m_journal)
        m_journal->note(std::move(line));
    else
        engine::Log::info(line);
    return sequence;
}

}
