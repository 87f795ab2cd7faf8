#include "LevelGenerator.h"

#include "BoardChoice.h"
#include "BoardShapes.h"
#include "Population.h"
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
// The low bits of a seed number the candidates of one board.
constexpr int kCandidateBits = 12;

struct Geometry {
    BoardRecipe recipe;
    std::vector<PlacedSpawner> placed;
    std::vector<int> counts;
};

// Swaps each place, from the back, with a random one at or before it. The argument is a copy, so
// the caller's list stays as it was. A list of n values uses n - 1 draws, and an empty or single
// one uses none.
std::vector<int> shuffled(std::vector<int> values, SplitMix& random)
{
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[static_cast<std::size_t>(random.below(static_cast<int>(i)))]);
    return values;
}

// Springs per spawner: the springs over others hold a few, the rest is shared out among the short ones,
// evenly at first and unevenly once the player has met spawners of different depths; at most 10 each.
bool shareSprings(const LevelPlan& plan, Geometry& geometry, SplitMix& random)
{
    const int spawners = static_cast<int>(geometry.placed.size());
    geometry.counts.assign(static_cast<std::size_t>(spawners), 0);
    std::vector<std::size_t> shorts;
    int left = plan.springs;
    for (std::size_t i = 0; i < geometry.placed.size(); ++i) {
        if (geometry.placed[i].role == SpringRole::Short) {
            shorts.push_back(i);
            continue;
        }
        const int count = 1 + random.below(std::min(5, 1 + plan.level / 12));
        geometry.counts[i] = count;
        left -= count;
    }
    const int n = static_cast<int>(shorts.size());
    if (n == 0 || left < n || left > n * content::kMaxSpringsPerSpawner)
        return false;
    const bool uneven = plan.knows(BoardElement::Depths) && plan.level > 3;
    std::vector<double> weights(shorts.size(), 1.0);
    if (uneven)
        for (double& weight : weights)
            weight = 0.25 + 2.0 * random.unit() * random.unit();
    // The level that brings them in shows one deep spawner among shallow ones.
    if (plan.introduces == BoardElement::Depths) {
        std::fill(weights.begin(), weights.end(), 0.05);
        weights[static_cast<std::size_t>(random.below(n))] = 10.0;
    }
    // One spring each, then the rest by weight, never past 10.
    for (std::size_t s : shorts)
        geometry.counts[s] = 1;
    for (int spring = n; spring < left; ++spring) {
        std::vector<std::pair<std::size_t, double>> open;
        for (std::size_t k = 0; k < shorts.size(); ++k)
            if (geometry.counts[shorts[k]] < content::kMaxSpringsPerSpawner)
                open.push_back({ shorts[k], uneven ? weights[k] : 1.0 / geometry.counts[shorts[k]] });
        geometry.counts[random.pick(open)] += 1;
    }
    return true;
}

std::optional<Geometry> chooseGeometry(const LevelPlan& plan, SplitMix& boardRandom, SplitMix& random)
{
    // A board too small for the level's springs is drawn again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        Geometry geometry;
        geometry.recipe = chooseBoard(plan, boardRandom);
        geometry.placed = placeBoard(geometry.recipe);
        if (shareSprings(plan, geometry, random))
            return geometry;
    }
    return std::nullopt;
}

content::LevelLayout layoutOf(const LevelPlan& plan, const Geometry& geometry)
{
    content::LevelLayout layout;
    layout.level = plan.level;
    layout.timerTableSeconds = plan.tableSeconds;
    if (plan.sceneCountdown)
        layout.sceneTimerSeconds = 0.0f;
    layout.tip = plan.tip;
    for (std::size_t i = 0; i < geometry.placed.size(); ++i) {
        layout.spawners.push_back(geometry.placed[i].spawner);
        layout.spawners.back().colors.assign(static_cast<std::size_t>(geometry.counts[i]), ColorOption::Green);
    }
    return layout;
}

std::vector<int> colourPool(const LevelPlan& plan, int colourCount, SplitMix& random)
{
    const int trios = plan.springs / 3;
    std::vector<int> colours = shuffled({ 0, 1, 2, 3, 4, 5, 6, 7 }, random);
    colours.resize(static_cast<std::size_t>(colourCount));
    std::vector<int> remaining(kColourCount, 0);
    for (int t = 0; t < trios; ++t) {
        const int colour = t < colourCount ? colours[static_cast<std::size_t>(t)] : colours[static_cast<std::size_t>(random.below(colourCount))];
        remaining[static_cast<std::size_t>(colour)] += 3;
    }
    return remaining;
}

// Whether adding one spring of this colour keeps the row clear of dead ends: it merges, or it leaves a free
// place, and it takes the last free place only while a pair waits to be completed.
bool safeToAdd(const std::array<int, kColourCount>& row, int colour, int capacity)
{
    // The third of a colour merges at once, so the row gets shorter and capacity does not matter.
    if (row[static_cast<std::size_t>(colour)] == 2)
        return true;
    // Size of the row after the add. With a capacity of 7, sizes up to 5 pass, 6 passes only if
    // some colour then stands at two, and 7 is refused.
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

// springs[s][k] is the colour of the k-th spring that spawner s delivers, the reverse of the order
// in the layout; order holds the spawner index of each tap.
struct Construction {
    std::vector<std::vector<int>> springs;
    std::vector<int> order;
};

// How a candidate's colours are laid: how often a spring opens a new colour in the row, and how often the play
// taps the spawner it just tapped again (its springs then come in runs of one colour, easier to read).
struct Mix {
    double opening { 0 };
    double runs { 0 };
    // The plan's colours, or one fewer.
    int colours { 2 };
};

std::optional<Construction> playForward(const LevelPlan& plan, const Geometry& geometry, const ProbeResult& probe, int capacity, const Mix& mix,
    SplitMix& random)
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
    std::vector<int> remaining = colourPool(plan, mix.colours, random);
    std::array<int, kColourCount> row {};
    PuzzleState state = rules.start();
    int last = -1;
    for (int tap = 0; tap < plan.springs; ++tap) {
        const auto allowed = rules.allowedTaps(state);
        if (allowed.empty())
            return std::nullopt;
        const bool again = last >= 0 && std::find(allowed.begin(), allowed.end(), last) != allowed.end() && random.chance(mix.runs);
        const int spawner = again ? last : allowed[static_cast<std::size_t>(random.below(static_cast<int>(allowed.size())))];
        last = spawner;
        std::vector<int> opening, joining;
        for (int c = 0; c < kColourCount; ++c) {
            if (remaining[static_cast<std::size_t>(c)] == 0 || !safeToAdd(row, c, capacity))
                continue;
            (row[static_cast<std::size_t>(c)] == 0 ? opening : joining).push_back(c);
        }
        if (opening.empty() && joining.empty())
            return std::nullopt;
        const bool open = !opening.empty() && (joining.empty() || random.chance(mix.opening));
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

// A single lock may stand on any place of the row (the game's loader takes any one lock: the places left stay
// within the merge detector's reach); more stand at the row's far end.
std::vector<int> chooseLocks(int locks, SplitMix& random)
{
    if (locks == 1)
        return { 1 + random.below(kRowSlots) };
    std::vector<int> slots;
    for (int k = 0; k < locks; ++k)
        slots.push_back(kRowSlots - locks + 1 + k);
    return slots;
}

// How far a candidate's first-try rate (as the population plays it on the model) lies from the curve's, with
// the old score's distance as a small tie-breaker between candidates the population rates alike.
double distanceToTarget(const LevelPlan& plan, const LevelMeasure& measure, const LevelMetrics& metrics)
{
    return std::abs(measure.firstTryWinRate - plan.targetFirstTry) + 0.0001 * std::abs(metrics.difficulty - plan.targetDifficulty);
}

}

// The product may wrap around, which is well defined for unsigned values. Negative levels count as
// 0.
std::uint64_t levelSeed(std::uint64_t runSeed, int level)
{
    SplitMix mix(runSeed * std::uint64_t { 1000003 } + static_cast<unsigned>(std::max(level, 0)));
    return mix.next() & kSeedMask;
}

std::uint64_t candidateSeed(std::uint64_t boardSeed, int candidate)
{
    return ((boardSeed << kCandidateBits) | (static_cast<std::uint64_t>(candidate) & ((1u << kCandidateBits) - 1))) & kSeedMask;
}

std::optional<LevelFile> buildCandidate(const LevelPlan& plan, std::uint64_t seed, ProbeCache* cache)
{
    // The board comes from the seed's upper bits, so the candidates of one board differ only in their springs.
    SplitMix boardRandom(seed >> kCandidateBits);
    SplitMix random(seed);
    std::optional<Geometry> chosen = chooseGeometry(plan, boardRandom, random);
    if (!chosen)
        return std::nullopt;
    const Geometry& geometry = *chosen;
    content::LevelLayout layout = layoutOf(plan, geometry);
    layout.locks = chooseLocks(plan.locks, boardRandom);
    const ProbeResult probe = cache ? cache->probe(layout) : probeLayout(layout);
    if (!probe.playable())
        return std::nullopt;
    const int capacity = kRowSlots - plan.locks;
    // How this candidate lays its colours, around the level's plan: the range the generator picks from.
    Mix mix;
    // A hard level may mix as much as any: the search needs candidates on both sides of its low target.
    mix.opening = std::clamp((plan.hard ? std::max(2 * plan.mixing, 0.95) : 2 * plan.mixing) * random.unit(), 0.0, 0.95);
    const double runs = random.unit();
    mix.runs = 0.9 * runs * runs;
    mix.colours = std::max(2, plan.colours - random.below(2));
    auto built = playForward(plan, geometry, probe, capacity, mix, random);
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

ProbeResult ProbeCache::probe(const content::LevelLayout& layout)
{
    // The relations depend on where the springs stand, not on their colours or numbers.
    std::string key;
    for (const auto& spawner : layout.spawners)
        key += fmt::format("{} {} {} {} {} {};", spawner.position.x, spawner.position.y, spawner.position.z, spawner.restPoint.x, spawner.restPoint.y, spawner.restPoint.z);
    auto found = m_probes.find(key);
    if (found != m_probes.end())
        return found->second;
    return m_probes.emplace(key, probeLayout(layout)).first->second;
}

namespace {

struct Rated {
    LevelFile file;
    LevelMetrics metrics;
    LevelMeasure measure;
    double distance { 0 };
};

}

engine::Result<GeneratedLevel> generateLevel(int level, std::uint64_t runSeed, const GeneratorOptions& options)
{
    const int candidates = options.candidates;
    const LevelPlan plan = planFor(level);
    ProbeCache cache;
    std::vector<Rated> rated;
    std::string problem;
    SplitMix boards(levelSeed(runSeed, level));
    int tried = 0;
    // The level's board, and another one only when that one gives no candidate at all.
    for (int board = 0; board < 4 && rated.empty(); ++board) {
        const std::uint64_t boardSeed = boards.next() >> (64 - (53 - kCandidateBits));
        for (int c = 0; c < candidates * 3 && static_cast<int>(rated.size()) < candidates; ++c) {
            auto candidate = buildCandidate(plan, candidateSeed(boardSeed, c), &cache);
            if (!candidate)
                continue;
            ++tried;
            const ProbeResult probe = cache.probe(candidate->layout);
            RatingOptions rating;
            rating.seed ^= static_cast<std::uint64_t>(level) * std::uint64_t { 0x9E3779B97F4A7C15 };
            LevelMetrics metrics = rateLevel(puzzleFromLayout(candidate->layout, probe), rating);
            LevelMeasure measure = measureLevel(candidate->layout, probe, options.population);
            const double distance = distanceToTarget(plan, measure, metrics);
            rated.push_back({ std::move(*candidate), std::move(metrics), std::move(measure), distance });
        }
    }
    std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) { return a.distance < b.distance; });
    // The nearest one that passes a full verification of its written text, so what is kept is exactly what the
    // game will read.
    for (Rated& candidate : rated) {
        LevelFileResult reread = parseLevelFile(writeLevelFile(candidate.file), candidate.file.path, level);
        if (!reread.ok()) {
            problem = describeError(reread.errors.front());
            continue;
        }
        LevelReport report = verifyLevel(*reread.file);
        if (!report.passed()) {
            problem = report.line();
            continue;
        }
        return GeneratedLevel { std::move(*reread.file), std::move(report), std::move(candidate.measure), tried };
    }
    return engine::Error { problem.empty() ? fmt::format("level {}: no candidate could be built", level) : problem };
}

}
