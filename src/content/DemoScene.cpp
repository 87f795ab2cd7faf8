#include "DemoScene.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace content {

namespace {

class Spinner final : public engine::Component {
public:
    void update() override { transform().rotate({ 0, degreesPerSecond * time().deltaTime(), 0 }); }
    float degreesPerSecond { 90 };
};

class Pulse final : public engine::Component {
public:
    Pulse() { expose("Beat", &Pulse::Beat); }
    void start() override
    {
        invokeRepeating("Beat", 0.5f, 0.5f);
        startRoutine(grow());
    }
    void Beat() { ++beats; }
    engine::Routine grow()
    {
        for (int i = 0; i < 10; ++i) {
            transform().setLocalScale(glm::vec3(1.0f + 0.1f * static_cast<float>(i)));
            co_await engine::WaitSeconds(0.1);
        }
        grown = true;
    }
    int beats { 0 };
    bool grown { false };
};

}

void registerDemoScene(engine::World& world)
{
    world.scenes().registerScene(kDemoScene, [](engine::World& w) {
        auto& spinner = w.createObject("Spinner");
        spinner.addComponent<Spinner>();
        auto& pulse = w.createObject("Pulse");
        pulse.addComponent<Pulse>();
    });
}

}

namespace content {

std::string demoSummary(engine::World& world)
{
    auto* spinner = world.findObjectOfType<Spinner>();
    auto* pulse = world.findObjectOfType<Pulse>();
    if (!spinner || !pulse)
        return "demo: scene not loaded";
    return engine::format("demo: frames={0} time={1:0.00}s spin={2:0.0}deg beats={3} routine={4}", world.time().frameCount(),
        world.time().time(), spinner->transform().eulerAngles().y, pulse->beats, pulse->grown ? "done" : "running");
}

}
