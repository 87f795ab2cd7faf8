#include "support/PlayToWin.h"

#include "content/AutoplayBot.h"
#include "game/level/GameManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <string>

namespace testsupport {

engine::Result<void> playToWin(engine::HeadlessRunner& runner, double maxSeconds, const std::function<void()>& eachFrame)
{
    engine::World& world = runner.world();
    engine::GameObject* arbiter = world.find("GameManager");
    GameManager* manager = arbiter ? arbiter->getComponent<GameManager>() : nullptr;
    if (!manager)
        return engine::Error { "no level is open (no \"GameManager\" shown in \"" + world.activeScene() + "\")" };
    content::AutoplayBot bot(runner);
    const bool ended = runner.stepUntil([&] {
        if (eachFrame)
            eachFrame();
        if (world.time().frameCount() % 10 == 0)
            bot.act();
        return manager->won() || manager->failedOnce;
    }, static_cast<int>(maxSeconds * 60));
    if (ended && manager->won())
        return {};
    return engine::Error { std::string(ended ? "the level was lost" : "the level was not won in time") + " with "
        + std::to_string(manager->Merged) + " of " + std::to_string(manager->HowMuchToMerge) + " springs cleared after "
        + std::to_string(bot.taps()) + " taps" };
}

}
