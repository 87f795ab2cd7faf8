/*
 * Builds each edit of a level as a new layout, leaving the one passed in untouched. An edit first
 * refuses what it can explain in its own words, then copies the layout, changes the copy and hands
 * it to checkedDraft, which returns either the layout or the first error the level parser finds.
 * Edits that place or move a spring build the spawner through facing, so its points are rounded
 * and its yaw agrees with them. No state is kept between calls. Spawner and spring indices count
 * from 0 here but from 1 in messages, while lock slots count from 1 throughout.
 */
#include "LayoutEdits.h"

#include "content/GameBoard.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>
#include <optional>
#include <string>

namespace editor {

namespace {

constexpr float kShortestSpan = 1.0f;
constexpr float kLongestSpan = 8.0f;
constexpr float kDefaultCountdown = 60.0f;

// Worked out in doubles, so that the float that comes out is the one nearest the rounded number.
// Steps are a whole fraction of a unit (a half, a tenth, a thousandth): dividing by a whole number keeps
// 2.6 the double nearest 2.6.
float roundTo(double value, double step)
{
    // The rounding also absorbs a step that arrives as a float: 0.1f gives slightly less than 10
    // steps per unit and comes out as exactly 10.
    const double perUnit = std::round(1.0 / step);
    // Halves round away from zero: at step 0.5, 2.25 becomes 2.5 and -2.25 becomes -2.5. Adding
    // 0.0f turns a negative zero into a plain one, as when -0.0004 is rounded to thousandths.
    return static_cast<float>(std::round(value * perUnit) / perUnit) + 0.0f;
}

bool onField(glm::vec3 point)
{
    // Rounding may land a hair outside; the loader reads the written number, which is rounded the same way.
    constexpr float slack = 1e-4f;
    return point.x >= content::kFieldMinX - slack && point.x <= content::kFieldMaxX + slack && point.z >= content::kFieldMinZ - slack
        && point.z <= content::kFieldMaxZ + slack;
}

float horizontalSpan(glm::vec3 from, glm::vec3 to)
{
    return std::hypot(to.x - from.x, to.z - from.z);
}

// To the nearest thousandth, worked out in doubles so that 3.5 stays 3.5 and 2.6 the float nearest 2.6: the
// file then reads as the designer's numbers, never 3.5000002 or -0.
float thousandths(float value)
{
    return roundTo(value, 0.001);
}

glm::vec3 tidy(glm::vec3 point)
{
    return { thousandths(point.x), 0.0f, thousandths(point.z) };
}

// The yaw is worked out from the rounded points, not the ones passed in, so it matches what is
// stored. The spawner starts from defaults, so a caller that replaces one must hand over its
// colours to keep them.
content::SpawnerLayout facing(glm::vec3 position, glm::vec3 rest, std::vector<ColorOption> colors)
{
    content::SpawnerLayout spawner;
    spawner.position = tidy(position);
    spawner.restPoint = tidy(rest);
    spawner.yaw = facingYaw(spawner.position, spawner.restPoint);
    spawner.colors = std::move(colors);
    return spawner;
}

engine::Error noSpawner(int spawner)
{
    return engine::Error { "there is no spawner " + std::to_string(spawner + 1) };
}

bool validSpawner(const content::LevelLayout& layout, int spawner)
{
    return spawner >= 0 && static_cast<std::size_t>(spawner) < layout.spawners.size();
}

// How far the field reaches from `from` along an axis direction (one of x, z being 0).
float roomAlong(glm::vec3 from, glm::vec3 direction)
{
    if (direction.x > 0)
        return content::kFieldMaxX - from.x;
    if (direction.x < 0)
        return from.x - content::kFieldMinX;
    return direction.z > 0 ? content::kFieldMaxZ - from.z : from.z - content::kFieldMinZ;
}

// The rest point for a spring from `from`: the first direction with room for its whole span, else the one
// with the most room, the span cut to the field's edge; none when that is shorter than `shortest`.
std::optional<glm::vec3> restFor(glm::vec3 from, std::initializer_list<glm::vec3> directions, float span, float shortest)
{
    // Directions must be unit steps along one axis, since room is multiplied by them. With span 4
    // and rooms of 2 and 3.5, neither fits whole, so the second is used and the spring is cut to
    // 3.5. Equal rooms keep the earlier direction.
    glm::vec3 roomiest(0);
    float most = 0;
    for (glm::vec3 direction : directions) {
        const float room = roomAlong(from, direction);
        if (room >= span)
            return from + direction * span;
        if (room > most) {
            most = room;
            roomiest = direction;
        }
    }
    // With no room anywhere, most is still 0 and roomiest has no direction; a positive shortest
    // refuses that case before it could put both ends on one point.
    if (most < shortest)
        return std::nullopt;
    return from + roomiest * most;
}

}

glm::vec3 snapToField(glm::vec3 point, float step)
{
    const auto snap = [step](float value) { return roundTo(value, step); };
    // Clamping comes after snapping, because snapping may step over the edge. With an edge at 3.3
    // and a step of 0.5, 3.4 snaps to 3.5 and is brought back to 3.3, so the edge can be reached
    // even when it is no multiple of the step.
    const float x = std::clamp(snap(point.x), content::kFieldMinX, content::kFieldMaxX);
    const float z = std::clamp(snap(point.z), content::kFieldMinZ, content::kFieldMaxZ);
    return tidy({ x, 0, z });
}

// Degrees measured from +z towards +x, hence x as the first argument of atan2: a spring towards +z
// gets 0, towards +x 90, towards -x -90. The result is rounded to hundredths.
float facingYaw(glm::vec3 from, glm::vec3 to)
{
    const double degrees = std::atan2(static_cast<double>(to.x - from.x), static_cast<double>(to.z - from.z)) * 180.0 / 3.14159265358979323846;
    return roundTo(degrees, 0.01);
}

int spawnerNear(const content::LevelLayout& layout, glm::vec3 point)
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < layout.spawners.size(); ++i) {
        const glm::vec2 a(layout.spawners[i].position.x, layout.spawners[i].position.z);
        const glm::vec2 b(layout.spawners[i].restPoint.x, layout.spawners[i].restPoint.z);
        const glm::vec2 p(point.x, point.z);
        const glm::vec2 ab = b - a;
        // This is the squared length, which the projection below divides by. For a spring from (0,
        // 0) to (0, 4) and a point at (1, 5), t is 20 / 16, clamped to 1, so the distance is
        // measured to the rest point: about 1.41. A spring with both ends on one point uses t = 0
        // instead of dividing by zero.
        const float length = glm::dot(ab, ab);
        const float t = length > 0 ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
        const float distance = glm::length(p - (a + ab * t));
        // Later spawners are drawn over earlier ones where they cross, so ties go to the later one.
        if (distance <= kPickReach && distance <= bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Writes the layout out as level text and parses that, so an edit is judged by the same rules as a
// file being read. On success the layout passed in is returned, not the parsed one, so any
// rounding must be done before the call.
Edit checkedDraft(content::LevelLayout layout)
{
    const content::LevelLoadResult checked
        = content::parseLevelLayout(content::writeLevelLayout(layout), "the level", 0, content::LevelChecks::Draft);
    if (!checked.ok()) {
        // Relies on a failed result carrying at least one error. Only the first is reported, with
        // its field in front when it names one.
        const content::LevelLoadError& first = checked.errors.front();
        return engine::Error { (first.field.empty() ? std::string() : first.field + ": ") + first.message };
    }
    return layout;
}

Edit placeSpawner(const content::LevelLayout& layout, glm::vec3 at, SpawnerKind kind, ColorOption colour)
{
    if (layout.spawners.size() >= static_cast<std::size_t>(content::kMaxSpawners))
        return engine::Error { "a level holds at most " + std::to_string(content::kMaxSpawners) + " spawners" };
    const glm::vec3 from = snapToField(at);
    std::optional<glm::vec3> rest;
    if (kind == SpawnerKind::Short) {
        rest = restFor(from, { glm::vec3(0, 0, 1), glm::vec3(0, 0, -1) }, kShortSpan, kShortestSpan);
    } else {
        // Across the field, towards the side with more room.
        rest = restFor(from, { glm::vec3(from.x <= 0 ? 1.0f : -1.0f, 0, 0) }, kBridgeSpan, kShortestBridge);
        // Tested before the general refusal below so that a bridge gets advice on where to place
        // it.
        if (!rest)
            return engine::Error { "a bridge needs " + std::to_string(static_cast<int>(kShortestBridge))
                + " units of field beside it: place it nearer the field's left or right edge" };
    }
    if (!rest)
        return engine::Error { "there is no room for a spring there" };
    content::LevelLayout next = layout;
    // Parentheses, not braces, make this a number of copies of one colour. Adding at the end
    // leaves the indices of the existing spawners as they were.
    next.spawners.push_back(facing(from, *rest, std::vector<ColorOption>(kNewSpawnerSprings, colour)));
    return checkedDraft(std::move(next));
}

Edit moveSpawner(const content::LevelLayout& layout, int spawner, glm::vec3 to)
{
    if (!validSpawner(layout, spawner))
        return noSpawner(spawner);
    const content::SpawnerLayout& old = layout.spawners[static_cast<std::size_t>(spawner)];
    const glm::vec3 position = tidy(to);
    // The rest point keeps its offset, so length and direction survive the move: a spring from (0,
    // 0) to (0, 3) moved to (2, 1) comes to rest at (2, 4). A move that takes either end off the
    // field is refused, not clamped.
    const glm::vec3 rest = position + (old.restPoint - old.position);
    if (!onField(position) || !onField(rest))
        return engine::Error { "spawner " + std::to_string(spawner + 1) + " would reach past the field's edge there" };
    content::LevelLayout next = layout;
    next.spawners[static_cast<std::size_t>(spawner)] = facing(position, rest, old.colors);
    return checkedDraft(std::move(next));
}

Edit moveEnd(const content::LevelLayout& layout, int spawner, SpringEnd end, glm::vec3 to, bool exact)
{
    if (!validSpawner(layout, spawner))
        return noSpawner(spawner);
    const content::SpawnerLayout& old = layout.spawners[static_cast<std::size_t>(spawner)];
    // The end that is not being moved; it stays put unless an exact move has to correct the span.
    glm::vec3 fixed = end == SpringEnd::Spawner ? old.restPoint : old.position;
    glm::vec3 moved = tidy(to);
    if (!onField(moved))
        return engine::Error { "that point is off the play field" };
    const float span = horizontalSpan(fixed, moved);
    // Also protects the corrections below, which divide by the span to get a direction.
    if (span < 1e-3f)
        return engine::Error { "a spring's two ends cannot stand on one point" };
    if (span < kShortestSpan || span > kLongestSpan) {
        // Along the same line at the nearest allowed length, a little inside it so the rounding of the
        // written point cannot carry the span back over the limit.
        const float length = span < kShortestSpan ? kShortestSpan + 0.005f : kLongestSpan - 0.005f;
        // An exact move keeps the requested point and slides the other end; otherwise the moved
        // end gives way. With the fixed end at (0, 0) and a request for (0, 10), the length
        // becomes 7.995: exact moves the fixed end to (0, 2.005), and otherwise the moved end
        // stops at (0, 7.995). The corrected end must still be on the field.
        if (exact) {
            fixed = tidy(moved + (fixed - moved) / span * length);
            if (!onField(fixed))
                return engine::Error { "a spring spans 1 to 8 units, and its other end would leave the field" };
        } else {
            moved = tidy(fixed + (moved - fixed) / span * length);
            if (!onField(moved))
                return engine::Error { "a spring spans 1 to 8 units, and that length leaves the field" };
        }
    }
    content::LevelLayout next = layout;
    next.spawners[static_cast<std::size_t>(spawner)]
        = end == SpringEnd::Spawner ? facing(moved, fixed, old.colors) : facing(fixed, moved, old.colors);
    return checkedDraft(std::move(next));
}

Edit removeSpawner(const content::LevelLayout& layout, int spawner)
{
    if (!validSpawner(layout, spawner))
        return noSpawner(spawner);
    content::LevelLayout next = layout;
    // Later spawners move down by one, so an index held from before may now name another spawner
    // or none.
    next.spawners.erase(next.spawners.begin() + spawner);
    return checkedDraft(std::move(next));
}

std::vector<ColorOption> springsInOrder(const content::SpawnerLayout& spawner)
{
    // Colours are stored last-out first, so they are reversed here: Red, Blue, Green in the layout
    // come out as Green, Blue, Red.
    return { spawner.colors.rbegin(), spawner.colors.rend() };
}

Edit paintSpring(const content::LevelLayout& layout, int spawner, int spring, ColorOption colour)
{
    if (!validSpawner(layout, spawner))
        return noSpawner(spawner);
    const auto& colors = layout.spawners[static_cast<std::size_t>(spawner)].colors;
    if (spring < 0 || static_cast<std::size_t>(spring) >= colors.size())
        return engine::Error { "spawner " + std::to_string(spawner + 1) + " has no spring " + std::to_string(spring + 1) };
    content::LevelLayout next = layout;
    auto& painted = next.spawners[static_cast<std::size_t>(spawner)].colors;
    // Converts from coming-out order to stored order: with three colours, spring 0 is stored at
    // index 2 and spring 2 at index 0.
    painted[painted.size() - 1 - static_cast<std::size_t>(spring)] = colour;
    return checkedDraft(std::move(next));
}

Edit addSpring(const content::LevelLayout& layout, int spawner, ColorOption colour)
{
    if (!validSpawner(layout, spawner))
        return noSpawner(spawner);
    if (layout.spawners[static_cast<std::size_t>(spawner)].colors.size() >= static_cast<std::size_t>(content::kMaxSpringsPerSpawner))
        return engine::Error { "a spawner holds at most " + std::to_string(content::kMaxSpringsPerSpawner) + " springs" };
    content::LevelLayout next = layout;
    // SpringColors1 comes out last.
    auto& colors = next.spawners[static_cast<std::size_t>(spawner)].colors;
    colors.insert(colors.begin(), colour);
    return checkedDraft(std::move(next));
}

Edit removeSpring(const content::LevelLayout& layout, int spawner)
{
    if (!validSpawner(layout, spawner))
        return noSpawner(spawner);
    if (layout.spawners[static_cast<std::size_t>(spawner)].colors.size() <= 1)
        return engine::Error { "a spawner holds at least one spring: erase the spawner instead" };
    content::LevelLayout next = layout;
    auto& colors = next.spawners[static_cast<std::size_t>(spawner)].colors;
    // Takes the spring that comes out last, the same end addSpring adds to, so removing straight
    // after adding restores the colours.
    colors.erase(colors.begin());
    return checkedDraft(std::move(next));
}

Edit toggleLock(const content::LevelLayout& layout, int slot)
{
    if (slot < 1 || slot > content::kRowSlots)
        return engine::Error { "the row has slots 1 to " + std::to_string(content::kRowSlots) };
    content::LevelLayout next = layout;
    auto found = std::find(next.locks.begin(), next.locks.end(), slot);
    if (found != next.locks.end())
        next.locks.erase(found);
    else
        next.locks.push_back(slot);
    // Sorting makes the list independent of the order in which slots were toggled: 2 and 5 with 4
    // toggled gives 2, 4, 5, and toggling 4 again gives 2, 5.
    std::sort(next.locks.begin(), next.locks.end());
    return checkedDraft(std::move(next));
}

// No range is tested here: a refusal can only come from checkedDraft.
Edit setCountdown(const content::LevelLayout& layout, float seconds)
{
    content::LevelLayout next = layout;
    next.timerTableSeconds = seconds;
    return checkedDraft(std::move(next));
}

Edit setSceneCountdown(const content::LevelLayout& layout, float seconds)
{
    if (!layout.sceneTimerSeconds)
        return engine::Error { "only levels 1 to 5 take their countdown from the scene" };
    content::LevelLayout next = layout;
    next.sceneTimerSeconds = seconds;
    return checkedDraft(std::move(next));
}

Edit setTip(const content::LevelLayout& layout, std::string_view tip)
{
    content::LevelLayout next = layout;
    next.tip = std::string(tip);
    return checkedDraft(std::move(next));
}

// Unlike the edits, this returns the layout without passing it through checkedDraft. Levels 1 to 5
// also get a scene countdown of 0; for other numbers that member keeps its default.
content::LevelLayout emptyLevel(int level)
{
    content::LevelLayout layout;
    layout.level = level;
    layout.timerTableSeconds = kDefaultCountdown;
    if (level >= 1 && level <= 5)
        layout.sceneTimerSeconds = 0.0f;
    return layout;
}

}
