// LevelsCommand: the sub-commands of coilix-levels.
//
//   verify DIR|FILE...                 one line per level; exit 1 when any level fails
//   rate FILE                          the metrics of one level
//   probe FILE                         who covers whom, whose spot holds whom, what a player could not do
//   certify FILE...                    solves each level and writes its winning order into the file
//   generate --from N --to M --seed S [--out DIR]
//                                      writes verified layouts along the difficulty curve
//   play --levels A-B [--data-dir DIR] plays levels headless with the certificate bot; exit 1 on any loss
// Exit 2 for a usage error.
#pragma once

#include <string>
#include <vector>

namespace levels {

int runLevelsCommand(const std::vector<std::string>& arguments);

}
