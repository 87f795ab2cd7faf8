// ApplovinWaiter: the boot's third step (order 2): it starts the mediation SDK and reports at once.
//
// The SDK's own start is not waited for; ads load when it reports itself initialised. The ROAS batch is
// loaded here too once revenue reporting is bound.
#pragma once

#include "ApplovinAdManager.h"

#include "framework/loading/AbstractWaiter.h"

namespace framework {

class ApplovinWaiter : public AbstractWaiter {
public:
    using Inject = framework::Inject<ActionCommand::Factory, rx::MainLoop, Optional<BootJournal>, ApplovinAdManager>;
    static constexpr std::int32_t kOrder = 2;

    ApplovinWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
        std::shared_ptr<BootJournal> journal, std::shared_ptr<ApplovinAdManager> applovinAdManager);

    std::int32_t order() const override { return kOrder; }
    std::string name() const override { return "ApplovinWaiter"; }

protected:
    void execute() override;

private:
    std::shared_ptr<ApplovinAdManager> m_applovinAdManager;
};

}
