// BoardSpots: the places on the play field where the generator puts spawners, chosen so that springs either
// lie clear of each other or one arches cleanly over others.
//
// Short springs stand in two rows of three, pointing away from the player. A bridge runs across a row over
// the middle of two neighbouring short springs, high enough to cover them; one end stands at the edge of the
// field, the other halfway to the third spring. Tap targets are wide (about 0.9 units, and tilted with the
// arch), so the spots keep wide gaps. These are intentions only:
// the verifier reads the real relations (cover and spot contents) from the board.
#pragma once

#include "content/LevelLayout.h"

#include <vector>

namespace levels {

inline constexpr int kShortRows = 2;
inline constexpr int kShortColumns = 3;

enum class BridgeKind { Left, Right };
inline constexpr BridgeKind kBridgeKinds[] = { BridgeKind::Left, BridgeKind::Right };

// A spawner without colours at a short spot (row 0..1, column 0..2).
content::SpawnerLayout shortSpot(int row, int column);
// A spawner without colours for the bridge over a row (one bridge per row).
content::SpawnerLayout bridgeSpot(int row, BridgeKind kind);
// The short-spring columns a bridge passes over.
std::vector<int> columnsUnder(BridgeKind kind);

}
