// Fuzz target: the coilix command line. The input is split into arguments at each NUL byte.
#include "app/CommandLine.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first element stands where a program's own name goes, so fuzzed text begins at index 1.
    std::vector<std::string> arguments { "coilix" };
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // Text after the last NUL counts only if there is some: "a", NUL, NUL, "b" gives "a", "" and
    // "b".
    if (!current.empty())
        arguments.push_back(current);
    if (arguments.size() > 64)
        return 0;
    std::vector<char*> argv;
    // These pointers reach into the strings, so arguments must not change from here on.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    static_cast<void>(app::parseCommandLine(static_cast<int>(arguments.size()), argv.data()));
    return 0;
}
