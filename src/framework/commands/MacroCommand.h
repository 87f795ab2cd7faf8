// MacroCommand: a command made of child commands, added before it is executed.
#pragma once

#include "AbstractCommand.h"
#include "MacroCommandType.h"

#include "framework/composition/Factory.h"

#include <memory>

namespace framework {

class MacroCommand : public AbstractCommand {
public:
    virtual void add(std::shared_ptr<ICommand> command) = 0;
};

// Provided by the container; its calls go to CustomMacroCommandsFactory.
using MacroCommandsFactory = Factory<std::shared_ptr<MacroCommand>, MacroCommandType>;

}
