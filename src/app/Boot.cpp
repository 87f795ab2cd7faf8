#include "Boot.h"

#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/loading/CoreLoadingInstaller.h"
#include "framework/utils/NetworkExtension.h"

#include "engine/TextFormat.h"
#include "engine/World.h"

#include <cstdlib>
#include <memory>

namespace app {

namespace {

// The application's settings for the framework. The internet probe's address may be replaced for a test
// network through $COILIX_INTERNET_CHECK_URL (only http and https addresses are used).
class SettingsInstaller : public framework::Installer {
public:
    void installBindings(framework::Container& container) override
    {
        auto network = std::make_shared<framework::NetworkSettings>();
        if (const char* url = std::getenv("COILIX_INTERNET_CHECK_URL"); url && *url)
            network->internetCheckUrl = url;
        container.bind<framework::NetworkSettings>().fromInstance(network);
    }
    std::string name() const override { return "SettingsInstaller"; }
};

}

void bootFramework(engine::World& world)
{
    framework::ContainerContext* context = nullptr;
    world.build([&] {
        context = &world.createObject("SceneContext").addComponent<framework::ContainerContext>();
        context->addInstaller(std::make_unique<SettingsInstaller>());
        context->addInstaller(std::make_unique<framework::CoreInstaller>());
        context->addInstaller(std::make_unique<framework::CoreLoadingInstaller>(framework::CoreLoadingInstaller::defaultTemplate()));
    });
    engine::Ref<framework::ContainerContext> alive(context);
    world.scenes().addLoadedListener([alive](const std::string& scene) {
        if (auto* c = alive.get())
            c->journal().note(engine::format("Scene \"{0}\" loaded", scene));
    });
}

std::vector<std::string> bootSteps(const engine::World& world)
{
    auto* context = world.findObjectOfType<framework::ContainerContext>();
    return context ? context->journal().lines() : std::vector<std::string> {};
}

}
