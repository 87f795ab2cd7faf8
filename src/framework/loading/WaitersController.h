// WaitersController: builds the boot sequence from every registered waiter, sorted by order, and keeps it.
//
// initialize() builds it at once when AutoStart is true (nothing bound under "AutoStartWaiters" means true);
// it is never executed here. getWaitersLoader() builds it on the first call and afterwards logs "Return
// existing waiter" and returns the same command. The sort is not stable: waiters of equal order run in no
// defined relative order. A waiter whose getWaiter() gives nothing is left out.
#pragma once

#include "BootJournal.h"
#include "IWaiter.h"

#include "framework/commands/MacroCommand.h"
#include "framework/composition/Inject.h"
#include "framework/composition/Lifecycle.h"

#include <memory>
#include <vector>

namespace framework {

class WaitersController : public IWaitersController, public IInitializable {
public:
    static constexpr const char* AUTO_START_WAITERS_ID = "AutoStartWaiters";
    using Interfaces = framework::Interfaces<IWaitersController, IInitializable>;
    using Inject = framework::Inject<OptionalWithId<bool, "AutoStartWaiters">, All<IWaiter>, MacroCommandsFactory, Optional<BootJournal>>;

    WaitersController(std::shared_ptr<bool> autoStart, std::vector<std::shared_ptr<IWaiter>> waiters,
        std::shared_ptr<MacroCommandsFactory> macroCommandsFactory, std::shared_ptr<BootJournal> journal = nullptr);

    void initialize() override;
    std::shared_ptr<AbstractCommand> getWaitersLoader() override;

    bool autoStart() const { return m_autoStart; }
    const std::vector<std::shared_ptr<IWaiter>>& waiters() const { return m_waiters; }

private:
    std::shared_ptr<AbstractCommand> build();

    bool m_autoStart;
    std::vector<std::shared_ptr<IWaiter>> m_waiters;
    std::shared_ptr<MacroCommandsFactory> m_macroCommandsFactory;
    std::shared_ptr<BootJournal> m_journal;
    std::shared_ptr<AbstractCommand> m_waitersLoader;
};

}
