// coilix: the program. Parses the command line, builds the World with its scenes and runs the loop.
#include "CommandLine.h"

#include "content/DemoScene.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <cstdio>

namespace {

int runHeadlessDemo(const app::Options& options)
{
    engine::World world({ .seed = options.seed });
    content::registerDemoScene(world);
    world.loadScene(content::kDemoScene);
    engine::HeadlessRunner runner(world);
    runner.step(options.frames < 0 ? 600 : options.frames);
    std::printf("%s\n", content::demoSummary(world).c_str());
    world.shutdown();
    return 0;
}

}

int main(int argc, char** argv)
{
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "coilix: %s\nTry 'coilix --help'.\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::usageText().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("coilix %s\n", COILIX_VERSION);
        return 0;
    }
    return runHeadlessDemo(options);
}
