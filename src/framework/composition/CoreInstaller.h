// CoreInstaller: the framework's core bindings: the storage service and the command factories.
//
//   IStorage                 -> Storage, single
//   MacroCommandsFactory     -> routed to CustomMacroCommandsFactory, a new composite per call
//   SequenceCommand::Factory -> a new SequenceCommand per call
//   ParallelCommand::Factory -> a new ParallelCommand per call
//   ActionCommand::Factory   -> a new ActionCommand per call
//   NetworkExtension         -> the internet probe, single (its address from NetworkSettings when bound)
// Storage needs the engine's key-value store, which the container context binds.
#pragma once

#include "Installer.h"

namespace framework {

class CoreInstaller : public Installer {
public:
    void installBindings(Container& container) override;
};

}
