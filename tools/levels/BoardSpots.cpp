#include "BoardSpots.h"

namespace levels {

namespace {

constexpr float kColumnX[kShortColumns] = { -3.4f, 0.0f, 3.4f };
constexpr float kRowZ[kShortRows] = { -2.8f, 2.8f };
// The draw stops within 1 unit of the rest point: this reach gives a span of about 3.6, arching 1.8 high,
// so a bridge's release volume (2 units tall, tap targets 0.8 tall) passes under the arch's middle.
constexpr float kShortReach = 4.5f;
constexpr float kShortMiddle = 1.8f;
// About 6.6 of span from the field's edge: 2.8 high over the short springs 1.7 either side of its middle.
constexpr float kBridgeEdgeX = 5.0f;
constexpr float kBridgeReach = 7.6f;

}

content::SpawnerLayout shortSpot(int row, int column)
{
    content::SpawnerLayout spawner;
    const float x = kColumnX[column];
    const float z = kRowZ[row];
    spawner.position = { x, 0, z };
    spawner.yaw = 0;
    spawner.restPoint = { x, 0, z + kShortReach };
    return spawner;
}

content::SpawnerLayout bridgeSpot(int row, BridgeKind kind)
{
    content::SpawnerLayout spawner;
    const float z = kRowZ[row] + kShortMiddle;
    const float direction = kind == BridgeKind::Left ? 1.0f : -1.0f;
    const float startX = -direction * kBridgeEdgeX;
    spawner.position = { startX, 0, z };
    spawner.yaw = direction > 0 ? 90.0f : -90.0f;
    spawner.restPoint = { startX + direction * kBridgeReach, 0, z };
    return spawner;
}

std::vector<int> columnsUnder(BridgeKind kind)
{
    return kind == BridgeKind::Left ? std::vector<int> { 0, 1 } : std::vector<int> { 1, 2 };
    return {};
}

}
