/*
 * Picks the sequence or parallel factory by type and returns its product.
 */
#include "CustomMacroCommandsFactory.h"

namespace framework {

std::shared_ptr<MacroCommand> CustomMacroCommandsFactory::create(MacroCommandType commandType)
{
    switch (commandType) {
    case MacroCommandType::Sequence:
        return m_sequenceCommandFactory->create();
    case MacroCommandType::Parallel:
        return m_parallelCommandFactory->create();
    }
    // Reached only when a number other than 0 or 1 was cast to the enum.
    return nullptr;
}

}
