#include "Boot.h"

#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/loading/CoreLoadingInstaller.h"

#include "engine/TextFormat.h"
#include "engine/World.h"

#include <memory>

namespace app {

void bootFramework(engine::World& world)
{
    framework::ContainerContext* context = nullptr;
    world.build([&] {
        context = &world.createObject("SceneContext").addComponent<framework::ContainerContext>();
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
