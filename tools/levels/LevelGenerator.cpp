#include "LevelGenerator.h"

#include "BoardSpots.h"
#include "PuzzleRules.h"
#include "SceneProbe.h"
#include "SplitMix.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace levels {

namespace {

constexpr std::uint64_t kSeedMask = (1ull << 53) - 1;

struct Geometry {
    std::vector<content::SpawnerLayout> spawners;
    std::vector<int> counts;
};

std::vector<int> shuffled(std::vector<int> values, SplitMix& random)
{
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[static_cast<std::size_t>(random.below(static_cast<int>(i)))]);
    return values;
}

// Short spots first (the ones bridges pass over are preferred when there are bridges), then the bridges.
Geometry chooseSpots(const LevelPlan& plan, SplitMix& random)
{
    Geometry geometry;
    std::vector<int> rows = shuffled({ 0, 1 }, random);
    std::vector<std::pair<int, int>> chosen;
    std::vector<std::pair<int, BridgeKind>> bridges;
    for (int b = 0; b < plan.bridges && b < kShortRows; ++b) {
        const BridgeKind kind = kBridgeKinds[random.below(2)];
        bridges.emplace_back(rows[static_cast<std::size_t>(b)], kind);
        for (int column : columnsUnder(kind))
            chosen.emplace_back(rows[static_cast<std::size_t>(b)], column);
    }
    std::vector<int> order(kShortRows * kShortColumns);
    std::iota(order.begin(), order.end(), 0);
    for (int spot : shuffled(order, random)) {
        const std::pair<int, int> place { spot / kShortColumns, spot % kShortColumns };
        if (std::find(chosen.begin(), chosen.end(), place) == chosen.end())
            chosen.push_back(place);
    }
    chosen.resize(static_cast<std::size_t>(std::max(plan.shortSpawners, static_cast<int>(bridges.size()) * 2)));
    std::sort(chosen.begin(), chosen.end());
    for (const auto& [row, column] : chosen)
        geometry.spawners.push_back(shortSpot(row, column));
    for (const auto& [row, kind] : bridges)
        geometry.spawners.push_back(bridgeSpot(row, kind));
    return geometry;
}

// Springs per spawner: bridges hold a few, the short springs share the rest evenly, at most 10 each.
bool shareSprings(const LevelPlan& plan, Geometry& geometry, SplitMix& random)
{
    const int spawners = static_cast<int>(geometry.spawners.size());
    const int bridges = std::min(plan.bridges, kShortRows);
    const int shorts = spawners - bridges;
    geometry.counts.assign(static_cast<std::size_t>(spawners), 0);
    int left = plan.springs;
    for (int b = 0; b < bridges; ++b) {
        const int count = std::min(left - shorts, 1 + random.below(std::min(5, 1 + plan.level / 12)));
        geometry.counts[static_cast<std::size_t>(shorts + b)] = std::max(1, count);
        left -= geometry.counts[static_cast<std::size_t>(shorts + b)];
    }
    if (left < shorts || left > shorts * content::kMaxSpringsPerSpawner)
        return false;
    for (int s = 0; s < shorts; ++s)
        geometry.counts[static_cast<std::size_t>(s)] = left / shorts + (s < left % shorts ? 1 : 0);
    // Uneven stacks make the order matter more.
    for (int moves = 0; moves < shorts; ++moves) {
        const auto from = static_cast<std::size_t>(random.below(shorts));
        const auto to = static_cast<std::size_t>(random.below(shorts));
        if (from != to && geometry.counts[from] > 2 && geometry.counts[to] < content::kMaxSpringsPerSpawner) {
            --geometry.counts[from];
            ++geometry.counts[to];
        }
    }
    return true;
}

content::LevelLayout layoutOf(const LevelPlan& plan, const Geometry& geometry)
{
    content::LevelLayout layout;
    layout.level = plan.level;
    layout.timerTableSeconds = plan.tableSeconds;
    if (plan.sceneCountdown)
        layout.sceneTimerSeconds = 0.0f;
    layout.spawners = geometry.spawners;
    for (std::size_t i = 0; i < layout.spawners.size(); ++i)
        layout.spawners[i].colors.assign(static_cast<std::size_t>(geometry.counts[i]), ColorOption::Green);
    return layout;
}

std::vector<int> colourPool(const LevelPlan& plan, SplitMix& random)
{
    const int trios = plan.springs / 3;
    std::vector<int> colours = shuffled({ 0, 1, 2, 3, 4, 5, 6, 7 }, random);
    colours.resize(static_cast<std::size_t>(plan.colours));
    std::vector<int> remaining(kColourCount, 0);
    for (int t = 0; t < trios; ++t) {
        const int colour = t < plan.colours ? colours[static_cast<std::size_t>(t)] : colours[static_cast<std::size_t>(random.below(plan.colours))];
        remaining[static_cast<std::size_t>(colour)] += 3;
    }
    return remaining;
}

// Whether adding one spring of this colour keeps the row clear of dead ends: it merges, or it leaves a free
// place, and it takes the last free place only while a pair waits to be completed.
bool safeToAdd(const std::array<int, kColourCount>& row, int colour, int capacity)
{
    if (row[static_cast<std::size_t>(colour)] == 2)
        return true;
    const int size = std::accumulate(row.begin(), row.end(), 0) + 1;
    if (size <= capacity - 2)
        return true;
    if (size > capacity - 1)
        return false;
    for (int c = 0; c < kColourCount; ++c) {
        const int after = row[static_cast<std::size_t>(c)] + (c == colour ? 1 : 0);
        if (after == 2)
            return true;
    }
    return false;
}

struct Construction {
    std::vector<std::vector<int>> springs;
    std::vector<int> order;
};

std::optional<Construction> playForward(const LevelPlan& plan, const Geometry& geometry, const ProbeResult& probe, int capacity, SplitMix& random)
{
    Puzzle shape;
    for (int count : geometry.counts)
        shape.springs.emplace_back(static_cast<std::size_t>(count), 0);
    shape.coveredBy = probe.coveredBy;
    shape.spotBlockedBy = probe.spotBlockedBy;
    shape.capacity = 1000;
    const PuzzleRules rules(shape);

    Construction built;
    built.springs = shape.springs;
    std::vector<int> remaining = colourPool(plan, random);
    std::array<int, kColourCount> row {};
    PuzzleState state = rules.start();
    for (int tap = 0; tap < plan.springs; ++tap) {
        const auto allowed = rules.allowedTaps(state);
        if (allowed.empty())
            return std::nullopt;
        const int spawner = allowed[static_cast<std::size_t>(random.below(static_cast<int>(allowed.size())))];
        std::vector<int> opening, joining;
        for (int c = 0; c < kColourCount; ++c) {
            if (remaining[static_cast<std::size_t>(c)] == 0 || !safeToAdd(row, c, capacity))
                continue;
            (row[static_cast<std::size_t>(c)] == 0 ? opening : joining).push_back(c);
        }
        if (opening.empty() && joining.empty())
            return std::nullopt;
        const bool open = !opening.empty() && (joining.empty() || random.chance(plan.mixing));
        const auto& pick = open ? opening : joining;
        const int colour = pick[static_cast<std::size_t>(random.below(static_cast<int>(pick.size())))];
        built.springs[static_cast<std::size_t>(spawner)][state.taken[static_cast<std::size_t>(spawner)]] = colour;
        built.order.push_back(spawner);
        --remaining[static_cast<std::size_t>(colour)];
        auto& count = row[static_cast<std::size_t>(colour)];
        count = count == 2 ? 0 : count + 1;
        state = rules.tap(state, spawner).next;
    }
    return built;
}

// Locks stand at the far end of the row. A lock in the middle takes its marker out of the row, and a trio
// standing across the gap can be too far apart for the merge detector to see all three.
std::vector<int> chooseLocks(int locks)
{
    std::vector<int> slots;
    for (int k = 0; k < locks; ++k)
        slots.push_back(kRowSlots - locks + 1 + k);
    return slots;
}

int distanceToTarget(const LevelPlan& plan, const LevelReport& report)
{
    const int difficulty = report.metrics.difficulty;
    int distance = std::abs(difficulty - plan.targetDifficulty);
    // Hard levels should not fall short of their target; being above it is fine.
    if (plan.hard && difficulty < plan.targetDifficulty)
        distance *= 2;
    return distance;
}

}

std::uint64_t levelSeed(std::uint64_t runSeed, int level)
{
    SplitMix mix(runSeed * std::uint64_t { 1000003 } + static_cast<unsigned>(std::max(level, 0)));
    return mix.next() & kSeedMask;
}

std::optional<LevelFile> buildCandidate(const LevelPlan& plan, std::uint64_t seed)
{
    SplitMix random(seed);
    Geometry geometry = chooseSpots(plan, random);
    if (!shareSprings(plan, geometry, random))
        return std::nullopt;
    content::LevelLayout layout = layoutOf(plan, geometry);
    layout.locks = chooseLocks(plan.locks);
    const ProbeResult probe = probeLayout(layout);
    if (!probe.ok())
        return std::nullopt;
    const int capacity = kRowSlots - plan.locks;
    auto built = playForward(plan, geometry, probe, capacity, random);
    if (!built)
        return std::nullopt;
    for (std::size_t i = 0; i < layout.spawners.size(); ++i) {
        // Delivery order is the reverse of SpringColors1..N.
        auto& colours = layout.spawners[i].colors;
        const auto& queue = built->springs[i];
        for (std::size_t k = 0; k < queue.size(); ++k)
            colours[queue.size() - 1 - k] = static_cast<ColorOption>(queue[k]);
    }
    LevelFile file;
    file.path = content::levelFilePath("data", plan.level).string();
    file.layout = std::move(layout);
    file.extras.difficulty = plan.label;
    file.extras.seed = seed & kSeedMask;
    file.extras.certificate = built->order;
    file.extras.hasCertificate = true;
    return file;
}

engine::Result<GeneratedLevel> generateLevel(int level, std::uint64_t runSeed, int candidates)
{
    const LevelPlan plan = planFor(level);
    std::optional<GeneratedLevel> best;
    std::string problem;
    SplitMix seeds(levelSeed(runSeed, level));
    int tried = 0;
    for (int c = 0; c < candidates * 4 && tried < candidates; ++c) {
        const std::uint64_t seed = seeds.next() & kSeedMask;
        auto candidate = buildCandidate(plan, seed);
        if (!candidate)
            continue;
        ++tried;
        // Round trip through the text, so what is kept is exactly what the game will read.
        LevelFileResult reread = parseLevelFile(writeLevelFile(*candidate), candidate->path, level);
        if (!reread.ok()) {
            problem = describeError(reread.errors.front());
            continue;
        }
        LevelReport report = verifyLevel(*reread.file);
        if (!report.passed()) {
            problem = report.line();
            continue;
        }
        if (!best || distanceToTarget(plan, report) < distanceToTarget(plan, best->report))
            best = GeneratedLevel { std::move(*reread.file), std::move(report), tried };
    }
    if (!best)
        return engine::Error { problem.empty() ? fmt::format("level {}: no candidate could be built", level) : problem };
    best->candidatesTried = tried;
    return std::move(*best);
}

}
