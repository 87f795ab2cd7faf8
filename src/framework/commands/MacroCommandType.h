// MacroCommandType: which composite a MacroCommandsFactory makes.
#pragma once

#include <cstdint>

namespace framework {

enum class MacroCommandType : std::int32_t {
    Sequence = 0,
    Parallel = 1,
};

}
