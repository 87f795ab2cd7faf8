// coilix-levels: prove level layouts winnable, rate them, and generate the shipped set.
#include "levels/LevelsCommand.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return levels::runLevelsCommand(arguments);
}
