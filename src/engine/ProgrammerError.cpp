/*
 * Prints one line to stderr and aborts, and turns mangled type names into readable ones.
 */
#include "ProgrammerError.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

void stopWithSentence(const std::string& sentence)
{
    std::fprintf(stderr, "%s\n", sentence.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string readableTypeName(const char* mangled)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the owner's deleter is free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}
