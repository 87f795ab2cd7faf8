/*
 * Registers recipes for the framework's shared services and command factories; the factory lambdas
 * run when the container makes those objects, not while the bindings are being installed. Each
 * binding is single, so its factory object is shared, while create() on a command factory builds a
 * new command each time.
 */
#include "CoreInstaller.h"

#include "framework/commands/ActionCommand.h"
#include "framework/commands/CustomMacroCommandsFactory.h"
#include "framework/storage/Storage.h"
#include "framework/utils/NetworkExtension.h"

namespace framework {

void CoreInstaller::installBindings(Container& container)
{
    container.bind<IStorage>().to<Storage>().asSingle();
    container.bind<CustomMacroCommandsFactory>().to<CustomMacroCommandsFactory>().asSingle();
    // The resolve inside the lambda is declared again through needs(), which tells the container
    // about the dependency without running the lambda.
    container.bind<MacroCommandsFactory>()
        .fromMethod<MacroCommandsFactory>([](Container& c) {
            auto custom = c.resolve<CustomMacroCommandsFactory>();
            // The shared pointer is captured by value, so the custom factory lives at least as
            // long as this one that forwards to it.
            return std::make_shared<MacroCommandsFactory>([custom](MacroCommandType type) { return custom->create(type); });
        })
        .needs<CustomMacroCommandsFactory>()
        .asSingle();
    container.bind<SequenceCommand::Factory>()
        .fromMethod<SequenceCommand::Factory>([](Container&) {
            return std::make_shared<SequenceCommand::Factory>([] { return std::make_shared<SequenceCommand>(); });
        })
        .asSingle();
    container.bind<ParallelCommand::Factory>()
        .fromMethod<ParallelCommand::Factory>([](Container&) {
            return std::make_shared<ParallelCommand::Factory>([] { return std::make_shared<ParallelCommand>(); });
        })
        .asSingle();
    container.bind<ActionCommand::Factory>()
        .fromMethod<ActionCommand::Factory>([](Container&) {
            return std::make_shared<ActionCommand::Factory>([](ActionCommand::Action action) { return std::make_shared<ActionCommand>(std::move(action)); });
        })
        .asSingle();
    // Made on first use only, so a run that never probes never starts the HTTP transport.
    container.bind<NetworkExtension>().to<NetworkExtension>().asSingle();
}

}
