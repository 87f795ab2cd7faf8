// CustomMacroCommandsFactory: makes the composite a MacroCommandType names, from the two composite factories.
//
// Sequence and Parallel give a new command each call; any other value gives no command (nullptr).
#pragma once

#include "MacroCommand.h"
#include "ParallelCommand.h"
#include "SequenceCommand.h"

#include "framework/composition/Inject.h"

#include <memory>

namespace framework {

class CustomMacroCommandsFactory : public IFactory<std::shared_ptr<MacroCommand>, MacroCommandType> {
public:
    using Inject = framework::Inject<SequenceCommand::Factory, ParallelCommand::Factory>;

    CustomMacroCommandsFactory(std::shared_ptr<SequenceCommand::Factory> sequenceCommandFactory,
        std::shared_ptr<ParallelCommand::Factory> parallelCommandFactory)
        : m_sequenceCommandFactory(std::move(sequenceCommandFactory))
        , m_parallelCommandFactory(std::move(parallelCommandFactory))
    {
    }

    std::shared_ptr<MacroCommand> create(MacroCommandType commandType) override;

private:
    std::shared_ptr<SequenceCommand::Factory> m_sequenceCommandFactory;
    std::shared_ptr<ParallelCommand::Factory> m_parallelCommandFactory;
};

}
