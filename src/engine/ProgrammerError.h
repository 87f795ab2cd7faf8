// ProgrammerError: the engine's stop for a programmer error, and the readable name of a type for its sentence.
//
// A programmer error (a Ref used after its object died, a row missing from a links table, a cycle of
// parents) is said on stderr, where a developer looks, and stops the program in every build type. Runtime
// failures are never stopped this way: they return a Result (Result.h).
#pragma once

#include <string>

namespace engine {

[[noreturn]] void stopWithSentence(const std::string& sentence);

// The demangled name of a type ("GameManager", "engine::UiText"), or the mangled one when it cannot be read.
std::string readableTypeName(const char* mangled);

}
