#include "BoardShapes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace levels {

namespace {

constexpr float kPi = 3.14159265358979f;
// Where the two halves' rows stand (the springs' rear ends).
constexpr float kFrontZ = -2.8f;
constexpr float kBackZ = 2.8f;
// A short spring's rest point lies this far ahead of its foot: drawn in, it spans about 3.6 and arches 1.8
// high, so a bridge's release volume (2 units tall) passes under its middle.
constexpr float kShortReach = 4.5f;
// Where a bridge crosses the row: over the short springs' highest parts.
constexpr float kBridgeOffset = 1.8f;
// Three rows: shorter springs (span about 2.7), staggered so no foot stands on the spot of the row before.
constexpr float kThreeRowReach = 3.5f;
constexpr float kThreeRowZ[3] = { -3.0f, 1.0f, 5.0f };
// Fans: springs spread from a point in front of their feet.
constexpr float kFanReach = 3.8f;
constexpr float kOpenFanRadius = 2.0f;
constexpr float kTightFanRadius = 1.2f;
constexpr float kFrontFanHub = -4.1f;
constexpr float kBackFanHub = 2.4f;
constexpr float kTowerX = 1.7f;
// How the spawner draws a new spring in (SpawnSpring): from 0.4 past the foot, a quarter of what is left
// each frame, stopping within 1 unit of the rest point.
constexpr float kStartSpan = 0.4f;
constexpr float kDrawStep = 0.25f;
constexpr float kDrawTolerance = 1.0f;

float degrees(float radians) { return radians * 180.0f / kPi; }

// How far short of its rest point a spring drawn over this reach stops.
float restGap(float reach)
{
    float gap = reach - kStartSpan;
    while (gap >= kDrawTolerance)
        gap *= 1.0f - kDrawStep;
    return gap;
}

content::SpawnerLayout spawnerFacing(glm::vec2 foot, float reach, float yawDegrees)
{
    const float yaw = yawDegrees * kPi / 180.0f;
    content::SpawnerLayout spawner;
    spawner.position = { foot.x, 0, foot.y };
    spawner.yaw = yawDegrees;
    spawner.restPoint = { foot.x + reach * std::sin(yaw), 0, foot.y + reach * std::cos(yaw) };
    return spawner;
}

// A spring from `foot` whose front end comes to rest at `end`: the rest point lies past it by the gap the
// draw leaves.
content::SpawnerLayout springBetween(glm::vec2 foot, glm::vec2 end)
{
    const glm::vec2 along = end - foot;
    const float length = glm::length(along);
    float reach = length + kDrawTolerance;
    for (int round = 0; round < 8; ++round)
        reach = length + restGap(reach);
    return spawnerFacing(foot, reach, degrees(std::atan2(along.x, along.y)));
}

std::vector<float> columnsOf(const GroupRecipe& group)
{
    switch (group.shape) {
    case GroupShape::Single:
        return { 0.0f };
    case GroupShape::Row2:
        return group.cover == GroupCover::None ? std::vector<float> { -1.8f, 1.8f } : std::vector<float> { -1.5f, 1.5f };
    case GroupShape::Row3:
        return group.cover == GroupCover::LongBridge ? std::vector<float> { -2.2f, 0.0f, 2.2f } : std::vector<float> { -3.4f, 0.0f, 3.4f };
    case GroupShape::Row4:
        return { -3.75f, -1.25f, 1.25f, 3.75f };
    default:
        return {};
    }
}

void placeRow(const GroupRecipe& group, float z, std::vector<PlacedSpawner>& out)
{
    for (float x : columnsOf(group)) {
        // A leaning spring keeps its middle over the column.
        const float shift = kShortReach * 0.5f * std::sin(group.lean * kPi / 180.0f);
        out.push_back({ spawnerFacing({ x - shift, z }, kShortReach, group.lean), SpringRole::Short });
    }
}

void placeFan(const GroupRecipe& group, bool back, std::vector<PlacedSpawner>& out)
{
    const bool tight = group.shape == GroupShape::TightFan;
    const float radius = tight ? kTightFanRadius : kOpenFanRadius;
    // A tight fan's hub moves back so its outer feet stay on the field.
    const float hub = back ? kBackFanHub : kFrontFanHub + (kOpenFanRadius - kTightFanRadius) * 0.5f;
    const std::vector<float> angles = group.shape == GroupShape::Fan3 ? std::vector<float> { -45, 0, 45 } : std::vector<float> { -54, -18, 18, 54 };
    for (float angle : angles) {
        const float a = angle * kPi / 180.0f;
        out.push_back({ spawnerFacing({ radius * std::sin(a), hub + radius * std::cos(a) }, kFanReach, angle), SpringRole::Short });
    }
}

void placeCover(const GroupRecipe& group, float z, std::vector<PlacedSpawner>& out)
{
    const float line = z + kBridgeOffset;
    // Left: from the left edge over the first springs; right: mirrored.
    const float side = group.cover == GroupCover::BridgeRight || group.cover == GroupCover::TowerRight ? -1.0f : 1.0f;
    switch (group.cover) {
    case GroupCover::None:
        return;
    case GroupCover::LongBridge:
        out.push_back({ springBetween({ -3.6f, line }, { 3.6f, line }), SpringRole::LongBridge });
        return;
    default:
        break;
    }
    if (group.shape == GroupShape::Row2) {
        out.push_back({ springBetween({ -3.2f * side, line }, { 3.2f * side, line }), SpringRole::Bridge });
        return;
    }
    // Over two of three: from the edge, halfway to the third spring (about 6.6 of span, 2.8 high over them).
    const float edge = 5.0f;
    const float reach = 7.6f;
    content::SpawnerLayout bridge;
    bridge.position = { -side * edge, 0, line };
    bridge.yaw = side > 0 ? 90.0f : -90.0f;
    bridge.restPoint = { -side * edge + side * reach, 0, line };
    out.push_back({ bridge, SpringRole::Bridge });
    if (group.cover == GroupCover::TowerLeft || group.cover == GroupCover::TowerRight) {
        // Across the bridge's top, between the first two springs' columns: 3.6 high where it crosses.
        const float x = -side * kTowerX;
        out.push_back({ spawnerFacing({ x, line - 3.8f }, 8.0f, 0), SpringRole::TopBridge });
    }
}

void placeGroup(const GroupRecipe& group, bool back, std::vector<PlacedSpawner>& shorts, std::vector<PlacedSpawner>& covers)
{
    const float z = back ? kBackZ : kFrontZ;
    switch (group.shape) {
    case GroupShape::None:
        return;
    case GroupShape::Fan3:
    case GroupShape::Fan4:
    case GroupShape::TightFan:
        placeFan(group, back, shorts);
        return;
    default:
        placeRow(group, z, shorts);
        placeCover(group, z, covers);
    }
}

}

const char* elementName(BoardElement element)
{
    switch (element) {
    case BoardElement::Bridge:
        return "bridge";
    case BoardElement::Depths:
        return "depths";
    case BoardElement::Lean:
        return "lean";
    case BoardElement::MoreSpawners:
        return "more-spawners";
    case BoardElement::FewerSpawners:
        return "fewer-spawners";
    case BoardElement::Fan:
        return "fan";
    case BoardElement::LongBridge:
        return "long-bridge";
    case BoardElement::Lock:
        return "lock";
    case BoardElement::TouchingFeet:
        return "touching-feet";
    case BoardElement::Tower:
        return "tower";
    case BoardElement::TightTimer:
        return "tight-timer";
    }
    return "?";
}

bool coverFits(GroupShape shape, GroupCover cover, bool backHalf)
{
    switch (cover) {
    case GroupCover::None:
        return true;
    case GroupCover::BridgeLeft:
    case GroupCover::BridgeRight:
        return shape == GroupShape::Row2 || shape == GroupShape::Row3;
    case GroupCover::LongBridge:
        return shape == GroupShape::Row3;
    case GroupCover::TowerLeft:
    case GroupCover::TowerRight:
        return shape == GroupShape::Row3 && backHalf;
    }
    return false;
}

std::vector<PlacedSpawner> placeBoard(const BoardRecipe& recipe)
{
    std::vector<PlacedSpawner> shorts, covers;
    if (recipe.threeRows) {
        for (int row = 0; row < 3; ++row) {
            const std::vector<float> columns = row == 1 ? std::vector<float> { -2.5f, 0.0f, 2.5f } : std::vector<float> { -3.75f, -1.25f, 1.25f, 3.75f };
            for (float x : columns)
                shorts.push_back({ spawnerFacing({ x, kThreeRowZ[row] }, kThreeRowReach, 0), SpringRole::Short });
        }
        return shorts;
    }
    placeGroup(recipe.front, false, shorts, covers);
    placeGroup(recipe.back, true, shorts, covers);
    shorts.insert(shorts.end(), covers.begin(), covers.end());
    return shorts;
}

std::vector<BoardElement> elementsOf(const BoardRecipe& recipe)
{
    std::vector<BoardElement> elements;
    auto add = [&](BoardElement element) {
        for (BoardElement e : elements)
            if (e == element)
                return;
        elements.push_back(element);
    };
    if (recipe.threeRows) {
        add(BoardElement::MoreSpawners);
        return elements;
    }
    int spawners = 0;
    for (const GroupRecipe* group : { &recipe.front, &recipe.back }) {
        switch (group->cover) {
        case GroupCover::BridgeLeft:
        case GroupCover::BridgeRight:
            add(BoardElement::Bridge);
            break;
        case GroupCover::LongBridge:
            add(BoardElement::LongBridge);
            break;
        case GroupCover::TowerLeft:
        case GroupCover::TowerRight:
            add(BoardElement::Tower);
            break;
        case GroupCover::None:
            break;
        }
        if (group->lean != 0)
            add(BoardElement::Lean);
        if (group->shape == GroupShape::Fan3 || group->shape == GroupShape::Fan4)
            add(BoardElement::Fan);
        if (group->shape == GroupShape::TightFan)
            add(BoardElement::TouchingFeet);
    }
    spawners = static_cast<int>(placeBoard(recipe).size());
    if (spawners <= 3)
        add(BoardElement::FewerSpawners);
    if (spawners >= 9)
        add(BoardElement::MoreSpawners);
    return elements;
}

std::string describeRecipe(const BoardRecipe& recipe)
{
    if (recipe.threeRows)
        return "three rows";
    auto group = [](const GroupRecipe& g) -> std::string {
        static const char* shapes[] = { "none", "single", "row2", "row3", "row4", "fan3", "fan4", "tight fan" };
        static const char* covers[] = { "", " + bridge", " + bridge", " + long bridge", " + tower", " + tower" };
        std::string text = shapes[static_cast<int>(g.shape)];
        text += covers[static_cast<int>(g.cover)];
        if (g.lean != 0)
            text += " leaning";
        return text;
    };
    return group(recipe.front) + " | " + group(recipe.back);
}

}
