// CoreLoader: the boot loader, one per run (a root singleton made from its template at container start).
//
// Before its first frame it executes the boot sequence from the waiters controller and then looks at the
// sequence's completed flag at once and once per frame; when it is set it logs "Loading completed" and raises
// loadingCompleted(). The sequence's success is not consulted: a failed boot still completes loading. With no
// waiters the sequence completes inside execute() and loading completes in the same step. Nothing in the
// game waits for it.
#pragma once

#include "BootJournal.h"
#include "IWaiter.h"

#include "framework/composition/Inject.h"
#include "framework/composition/RootSingletonManager.h"

#include "rx/Subject.h"

#include "engine/Routine.h"

#include <memory>

namespace framework {

class CoreLoader : public RootSingletonManager<CoreLoader> {
public:
    using Inject = framework::Inject<IWaitersController, Optional<BootJournal>>;

    void inject(std::shared_ptr<IWaitersController> waitersController, std::shared_ptr<BootJournal> journal);

    rx::Subscription subscribeLoadingCompleted(std::function<void()> handler);
    bool loadingCompleted() const { return m_loaded; }

    void start() override;

private:
    engine::Routine load();

    std::shared_ptr<IWaitersController> m_waitersController;
    std::shared_ptr<BootJournal> m_journal;
    rx::Subject<rx::Unit> m_loadingCompleted;
    bool m_loaded { false };
};

}
