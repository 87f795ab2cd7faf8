// ApplovinWaiter: the boot's third step (order 2): it starts the mediation SDK and reports at once.
//
// The SDK's own start is not waited for; ads load when it reports itself initialised. The revenue batch a
// previous run did not send is loaded here, so it carries on.
#pragma once

#include "ApplovinAdManager.h"
#include "RoasCacheModel.h"

#include "framework/loading/AbstractWaiter.h"

namespace framework {

class ApplovinWaiter : public AbstractWaiter {
public:
    using Inject = framework::Inject<ActionCommand::Factory, rx::MainLoop, Optional<BootJournal>, ApplovinAdManager, RoasCacheModel>;
    static constexpr std::int32_t kOrder = 2;

    ApplovinWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
        std::shared_ptr<BootJournal> journal, std::shared_ptr<ApplovinAdManager> applovinAdManager,
        std::shared_ptr<RoasCacheModel> roasCacheModel);

    std::int32_t order() const override { return kOrder; }
    std::string name() const override { return "ApplovinWaiter"; }

protected:
    void execute() override;

private:
    std::shared_ptr<ApplovinAdManager> m_applovinAdManager;
    std::shared_ptr<RoasCacheModel> m_roasCacheModel;
};

}
