/*
 * Starts the ad SDK, reads the persisted revenue batch and reports the boot step done, all within
 * one call.
 */
#include "ApplovinWaiter.h"

namespace framework {

ApplovinWaiter::ApplovinWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
    std::shared_ptr<BootJournal> journal, std::shared_ptr<ApplovinAdManager> applovinAdManager,
    std::shared_ptr<RoasCacheModel> roasCacheModel)
    : AbstractWaiter(std::move(commandFactory), std::move(loop), std::move(journal))
    , m_applovinAdManager(std::move(applovinAdManager))
    , m_roasCacheModel(std::move(roasCacheModel))
{
}

void ApplovinWaiter::execute()
{
    m_applovinAdManager->initializeSdk();
    m_roasCacheModel->load();
    // The result is fixed at success: it says nothing about how the SDK's start turns out.
    complete(true);
}

}
