/*
 * Converts a level's JSON text into a LevelLayout and back, gathering problems with their field
 * paths rather than stopping at the first. parseLevelLayout passes one Checker through a reader
 * for each section; a reader records what is wrong and leaves that part out, so the layout may be
 * partial until the end and is returned only if nothing was recorded. The level number has to be
 * read before the timer, whose rules depend on it. Checks across fields run last, on a layout
 * without errors. loadLevelLayout adds the file access and the logging, and writeLevelLayout emits
 * the fields the readers take.
 */
#include "LevelLayout.h"
#include "GameBoard.h"
#include "LevelJson.h"
#include "SpringTemplate.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace content {

namespace {

using json = nlohmann::ordered_json;

// Collects the errors of one file. The reading methods return either a value within its limits or
// nothing, and in the second case the error is already recorded, so a caller only has to skip the
// field.
class Checker {
public:
    explicit Checker(std::string file)
        : m_file(std::move(file))
    {
    }

    void fail(std::string field, std::string message) { m_errors.push_back({ m_file, std::move(field), std::move(message) }); }
    // Moves the list out, so it is the last call made on a checker.
    std::vector<LevelLoadError> take() { return std::move(m_errors); }
    bool clean() const { return m_errors.empty(); }

    // Without this a misspelt optional field would pass unnoticed: "tips" instead of "tip" would
    // simply load a level with no tip.
    void onlyKnownFields(const json& object, const std::string& path, const std::set<std::string>& known)
    {
        for (const auto& [key, value] : object.items()) {
            if (!known.contains(key))
                fail(join(path, key), "unknown field");
        }
    }

    // Checks presence only: a null or a value of the wrong type still counts as present and is
    // left to the caller. The pointer leads into `object` and is good only as long as that lives
    // unchanged.
    const json* require(const json& object, const std::string& path, const char* key)
    {
        auto it = object.find(key);
        if (it == object.end()) {
            fail(join(path, key), "missing");
            return nullptr;
        }
        return &*it;
    }

    // Both bounds are allowed values, and `max` must not be negative because it is compared as
    // unsigned. A number written as 3.0 is refused, since the parser stores it as floating point.
    std::optional<int> integer(const json& value, const std::string& field, int min, int max)
    {
        if (!value.is_number_integer()) {
            fail(field, "expected a whole number");
            return std::nullopt;
        }
        // A whole number above the largest signed one stays unsigned in the parser; read as signed it would wrap.
        const bool huge = value.is_number_unsigned() && value.template get<std::uint64_t>() > static_cast<std::uint64_t>(max);
        // The 0 is a placeholder: `huge` refuses the value before the number is compared.
        const long long number = huge ? 0 : value.template get<long long>();
        if (huge || number < min || number > max) {
            fail(field, "must be between " + std::to_string(min) + " and " + std::to_string(max) + ", is " + value.dump());
            return std::nullopt;
        }
        return static_cast<int>(number);
    }

    std::optional<float> number(const json& value, const std::string& field, float min, float max)
    {
        if (!value.is_number()) {
            fail(field, "expected a number");
            return std::nullopt;
        }
        const double number = value.get<double>();
        // The finite test is needed beside the bounds, because a NaN compares false with both of
        // them and would pass.
        if (!std::isfinite(number) || number < min || number > max) {
            fail(field, "must be between " + text(min) + " and " + text(max) + ", is " + text(number));
            return std::nullopt;
        }
        return static_cast<float>(number);
    }

    std::optional<glm::vec3> point(const json& value, const std::string& field)
    {
        if (!value.is_array() || value.size() != 3) {
            fail(field, "expected [x, y, z]");
            return std::nullopt;
        }
        // Checked as doubles: a double beyond a float's range has no float to become.
        double xyz[3];
        for (std::size_t i = 0; i < 3; ++i) {
            if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
                fail(field, "expected [x, y, z] of numbers");
                return std::nullopt;
            }
            xyz[i] = value[i].get<double>();
        }
        // A point exactly on an edge of the field passes. The height has a floor of 0, so nothing
        // may start or rest below it.
        if (xyz[0] < kFieldMinX || xyz[0] > kFieldMaxX || xyz[2] < kFieldMinZ || xyz[2] > kFieldMaxZ || xyz[1] < 0 || xyz[1] > kFieldMaxY) {
            fail(field, "outside the play field (x " + text(kFieldMinX) + ".." + text(kFieldMaxX) + ", y 0.." + text(kFieldMaxY)
                    + ", z " + text(kFieldMinZ) + ".." + text(kFieldMaxZ) + ")");
            return std::nullopt;
        }
        const glm::vec3 p(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
        return p;
    }

    // An empty path stands for the top of the file, so a top-level key gets no leading dot.
    static std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
    // %g keeps six significant digits, so 12.3456789 reads 12.3457, and its longest result fits
    // well within the buffer.
    static std::string text(double value)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return buffer;
    }

private:
    std::string m_file;
    std::vector<LevelLoadError> m_errors;
};

// Reads on after a problem, so one pass can report several fields of the same spawner. An unknown
// field does not hold the spawner back, but its recorded error still refuses the file in the end.
std::optional<SpawnerLayout> readSpawner(Checker& check, const json& value, const std::string& path)
{
    if (!value.is_object()) {
        check.fail(path, "expected an object");
        return std::nullopt;
    }
    std::set<std::string> known { "position", "yaw", "restPoint", "HowMuchSprings" };
    for (int k = 1; k <= kMaxSpringsPerSpawner; ++k)
        known.insert("SpringColors" + std::to_string(k));
    check.onlyKnownFields(value, path, known);

    SpawnerLayout spawner;
    // Follows this spawner alone; check.clean() would also reflect errors from the spawners before
    // it.
    bool good = true;
    auto take = [&](auto parsed, auto& into) {
        if (parsed)
            into = *parsed;
        else
            good = false;
    };
    if (const json* p = check.require(value, path, "position"))
        take(check.point(*p, path + ".position"), spawner.position);
    else
        good = false;
    if (const json* y = check.require(value, path, "yaw"))
        take(check.number(*y, path + ".yaw", -360, 360), spawner.yaw);
    else
        good = false;
    if (const json* r = check.require(value, path, "restPoint"))
        take(check.point(*r, path + ".restPoint"), spawner.restPoint);
    else
        good = false;
    // The geometry needs the position, the yaw and the rest point together; with one of them
    // refused it would be measured against a default value.
    if (good) {
        const glm::vec3 span = spawner.restPoint - spawner.position;
        // Heights are ignored: a span of 3 in x and 4 in z is 5 units long whatever the y values
        // are. The lower limit of 1 also ensures that the span has a direction for the facing test
        // below.
        const float horizontal = std::sqrt(span.x * span.x + span.z * span.z);
        if (horizontal < 1.0f || horizontal > 8.0f) {
            check.fail(path + ".restPoint", "must lie 1 to 8 units from the position across the field, is " + Checker::text(horizontal));
            good = false;
        } else {
            // The spring's overlap column is fitted along the spawner's +Z, so the spawner must face its rest point.
            const double facing = std::atan2(span.x, span.z) * 180.0 / 3.14159265358979323846;
            // The remainder folds the difference into -180..180, so equal directions written
            // differently agree: a yaw of 270 against a facing of -90 gives 0, and 359.5 against 0
            // gives -0.5, which is within the one degree allowed.
            const double off = std::remainder(static_cast<double>(spawner.yaw) - facing, 360.0);
            if (std::abs(off) > 1.0) {
                // The angle is rounded to hundredths, far inside the tolerance, so the printed
                // number can be copied into the file. A span of 3 in x and 4 in z prints 36.87.
                check.fail(path + ".yaw", "must face the rest point: " + Checker::text(std::round(facing * 100) / 100) + " degrees");
                good = false;
            }
        }
    }

    // Stays 0 when HowMuchSprings is missing or refused. The loop below then reports no colour at
    // all, which keeps one bad count from causing a string of further errors.
    int count = 0;
    if (const json* n = check.require(value, path, "HowMuchSprings")) {
        if (auto parsed = check.integer(*n, path + ".HowMuchSprings", 1, kMaxSpringsPerSpawner))
            count = *parsed;
        else
            good = false;
    } else {
        good = false;
    }
    // The colour keys must match the count exactly: with a count of 2, SpringColors1 and
    // SpringColors2 must be there and a SpringColors3 is an error.
    for (int k = 1; k <= kMaxSpringsPerSpawner; ++k) {
        const std::string key = "SpringColors" + std::to_string(k);
        auto it = value.find(key);
        if (k > count) {
            if (it != value.end() && count > 0) {
                check.fail(path + "." + key, "set, but HowMuchSprings is " + std::to_string(count));
                good = false;
            }
            continue;
        }
        if (it == value.end()) {
            check.fail(path + "." + key, "missing (HowMuchSprings is " + std::to_string(count) + ")");
            good = false;
            continue;
        }
        // Stays empty for a value that is not a string as well as for an unknown name, so both get
        // the same message.
        std::optional<ColorOption> color;
        if (it->is_string())
            color = colorOptionFromName(it->get<std::string>());
        if (!color) {
            check.fail(path + "." + key, "expected a colour name (Green, Purple, Red, Blue, DarkBlue, Orange, Yellow, Pink), is " + quoteLevelValue(*it));
            good = false;
            continue;
        }
        // Colours are kept in key order, and a spawner that is returned holds exactly `count` of
        // them, because each skipped key has cleared `good`.
        spawner.colors.push_back(*color);
    }
    if (!good)
        return std::nullopt;
    return spawner;
}

// Expects layout.level to be filled in already. For levels 1 to 5 sceneSeconds is required, above
// 5 it is refused, and below 1 it is neither.
void readTimer(Checker& check, const json& root, LevelLayout& layout)
{
    const json* timer = check.require(root, "", "timer");
    if (!timer)
        return;
    if (!timer->is_object()) {
        check.fail("timer", "expected an object");
        return;
    }
    check.onlyKnownFields(*timer, "timer", { "tableSeconds", "sceneSeconds" });
    // From level 6 on the table entry is the countdown, so it cannot be zero there.
    const float tableMin = layout.level >= 6 ? 1.0f : 0.0f;
    if (const json* table = check.require(*timer, "timer", "tableSeconds")) {
        if (auto seconds = check.number(*table, "timer.tableSeconds", tableMin, 3600))
            layout.timerTableSeconds = *seconds;
    }
    auto scene = timer->find("sceneSeconds");
    if (layout.level >= 1 && layout.level <= 5) {
        if (scene == timer->end())
            check.fail("timer.sceneSeconds", "missing (levels 1 to 5 take their countdown from the scene; 0 for none)");
        else if (auto seconds = check.number(*scene, "timer.sceneSeconds", 0, 3600))
            layout.sceneTimerSeconds = *seconds;
    } else if (scene != timer->end() && layout.level > 5) {
        check.fail("timer.sceneSeconds", "only levels 1 to 5 use the scene's countdown");
    }
}

// The field is optional, and a missing one means no locks. Too many locks do not end the reading,
// so faulty entries are still reported one by one.
void readLocks(Checker& check, const json& root, LevelLayout& layout)
{
    auto locks = root.find("locks");
    if (locks == root.end())
        return;
    if (!locks->is_array()) {
        check.fail("locks", "expected an array");
        return;
    }
    // Three places must stay open, or no three springs could ever meet in the row.
    if (locks->size() > 3)
        check.fail("locks", "at most 3 locks, has " + std::to_string(locks->size()));
    for (std::size_t i = 0; i < locks->size(); ++i) {
        const std::string path = "locks[" + std::to_string(i) + "]";
        const json& lock = (*locks)[i];
        if (!lock.is_object()) {
            check.fail(path, "expected an object");
            continue;
        }
        check.onlyKnownFields(lock, path, { "slot" });
        const json* slot = check.require(lock, path, "slot");
        if (!slot)
            continue;
        auto number = check.integer(*slot, path + ".slot", 1, 6);
        if (!number)
            continue;
        // Each slot is stored once, in file order and not sorted.
        if (std::find(layout.locks.begin(), layout.locks.end(), *number) != layout.locks.end()) {
            check.fail(path + ".slot", "slot " + std::to_string(*number) + " is locked twice");
            continue;
        }
        layout.locks.push_back(*number);
    }
}

// Joins numbers for a message: 1, 3, 5 becomes "1, 3 and 5", a single 2 stays "2", and an empty
// list gives an empty text.
std::string slotList(const std::vector<int>& slots)
{
    std::string text;
    for (std::size_t i = 0; i < slots.size(); ++i)
        text += (i == 0 ? "" : i + 1 == slots.size() ? " and " : ", ") + std::to_string(slots[i]);
    return text;
}

// A lock takes its marker out of the row, and a colour's three springs stand on three neighbouring places of
// what is left. Three places spread wider than the merge detector reaches never merge, while the level tools'
// model of the row merges any three in it: such locks are refused, so that the game and the tools agree.
void checkLockSpread(Checker& check, const LevelLayout& layout)
{
    // The unlocked places in ascending order, so neighbours in this list are neighbours in the row
    // once the locked markers are gone.
    std::vector<int> open;
    for (int slot = 1; slot <= kRowSlots; ++slot)
        if (std::find(layout.locks.begin(), layout.locks.end(), slot) == layout.locks.end())
            open.push_back(slot);
    // Written as i + 2 < size because size - 2 would wrap round for a list shorter than two. Locks
    // on 2, 3 and 4 make 1, 5, 6 the first triple, whose spread of 6 - 1 = 5 is compared with the
    // reach. The first triple that is too wide ends the check, so there is at most one such error.
    for (std::size_t i = 0; i + 2 < open.size(); ++i) {
        if (open[i + 2] - open[i] <= kMergeReachMarkers)
            continue;
        // A sorted copy for the message only; the layout keeps the order of the file.
        std::vector<int> locks = layout.locks;
        std::sort(locks.begin(), locks.end());
        check.fail("locks", "locks on slots " + slotList(locks) + " leave places " + slotList({ open[i], open[i + 1], open[i + 2] })
                + " of the row, too far apart for three springs there to merge (the first and the last at most "
                + std::to_string(kMergeReachMarkers) + " places apart)");
        return;
    }
}

// Characters of a UTF-8 text (the JSON reader has already refused malformed sequences), or -1 when it holds
// a control character, which a card cannot show.
int tipCharacters(const std::string& text)
{
    int characters = 0;
    for (char c : text) {
        // Where char is signed, the bytes of a non-ASCII character are negative and would fall
        // below 0x20, so without the cast an accented letter would count as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return -1;
        // Bytes of the form 10xxxxxx continue a character, so a two-byte accented letter counts
        // once. A separate combining mark counts as a character of its own.
        if ((byte & 0xC0) != 0x80)
            ++characters;
    }
    return characters;
}

// A missing tip is fine but an empty one is an error, so an empty layout.tip means that the level
// has none; writeLevelLayout relies on this and leaves the field out.
void readTip(Checker& check, const json& root, LevelLayout& layout)
{
    auto tip = root.find("tip");
    if (tip == root.end())
        return;
    if (!tip->is_string()) {
        check.fail("tip", "expected a text, is " + quoteLevelValue(*tip));
        return;
    }
    const std::string& text = tip->get_ref<const std::string&>();
    const int characters = tipCharacters(text);
    if (characters < 0)
        check.fail("tip", "holds a control character (a line break, a tab, ...): " + quoteLevelValue(*tip));
    else if (characters == 0 || characters > kMaxTipCharacters)
        check.fail("tip", "must be 1 to " + std::to_string(kMaxTipCharacters) + " characters, has " + std::to_string(characters));
    else
        layout.tip = text;
}

// Totals run over the whole level, not per spawner: two Red springs in one spawner and one in
// another pass, while four in all are refused. The layout must be free of errors, since a refused
// spawner is absent from it and would distort the sums.
void checkColourTotals(Checker& check, const LevelLayout& layout)
{
    std::map<ColorOption, int> totals;
    for (const auto& spawner : layout.spawners) {
        for (ColorOption color : spawner.colors)
            totals[color] += 1;
    }
    for (const auto& [color, total] : totals) {
        if (total % 3 != 0)
            check.fail("spawners", std::string(colorName(color)) + " has " + std::to_string(total)
                    + " springs; springs merge in threes, so each colour needs a multiple of 3");
    }
}

}

int LevelLayout::springCount() const
{
    int total = 0;
    for (const auto& spawner : spawners)
        total += static_cast<int>(spawner.colors.size());
    return total;
}

// The number is padded to three digits but not limited to them: level 7 gives 007.json and level
// 1234 gives 1234.json.
std::filesystem::path levelFilePath(const std::filesystem::path& dataDir, int level)
{
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return dataDir / "levels" / name;
}

// The result holds either a layout or at least one error, not both. `fileName` only labels the
// errors, and an `expectedLevel` of 0 or less accepts whichever level the file names. Without
// LevelChecks::WholeLevel an empty spawner list is allowed and the colour totals are skipped, but
// the lock spread is still checked.
LevelLoadResult parseLevelLayout(std::string_view text, const std::string& fileName, int expectedLevel, LevelChecks checks)
{
    const bool whole = checks == LevelChecks::WholeLevel;
    Checker check(fileName);
    engine::Result<json> parsed = parseLevelJson(text);
    if (!parsed) {
        // The empty field name marks a problem of the file as a whole.
        check.fail("", parsed.error());
        return { std::nullopt, check.take() };
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        check.fail("", "expected an object at the top");
        return { std::nullopt, check.take() };
    }
    // "difficulty", "seed" and "certificate" belong to the level tools, which check them (docs/level-tools.md).
    check.onlyKnownFields(root, "", { "version", "level", "timer", "tip", "spawners", "locks", "difficulty", "seed", "certificate" });

    LevelLayout layout;
    // Another version is an error but does not stop the reading, so the remaining fields are still
    // checked by this version's rules.
    if (const json* version = check.require(root, "", "version")) {
        if (!version->is_number_integer() || version->get<long long>() != kLevelFormatVersion)
            check.fail("version", "this game reads version " + std::to_string(kLevelFormatVersion) + ", the file says " + quoteLevelValue(*version));
    }
    if (const json* level = check.require(root, "", "level")) {
        if (auto number = check.integer(*level, "level", 1, 100000)) {
            // Stored before it is compared with the expected level, so the timer is judged by the
            // level the file claims to be.
            layout.level = *number;
            if (expectedLevel > 0 && *number != expectedLevel)
                check.fail("level", "the file is for level " + std::to_string(expectedLevel) + ", says " + std::to_string(*number));
        }
    }
    readTimer(check, root, layout);
    readTip(check, root, layout);

    if (const json* spawners = check.require(root, "", "spawners")) {
        if (!spawners->is_array() || (whole && spawners->empty()) || spawners->size() > static_cast<std::size_t>(kMaxSpawners)) {
            check.fail("spawners", "expected " + std::string(whole ? "1" : "0") + " to " + std::to_string(kMaxSpawners) + " spawners");
        } else {
            // The index in the path is the position in the file, which can differ from the
            // position in layout.spawners after a spawner has been refused.
            for (std::size_t i = 0; i < spawners->size(); ++i) {
                if (auto spawner = readSpawner(check, (*spawners)[i], "spawners[" + std::to_string(i) + "]"))
                    layout.spawners.push_back(std::move(*spawner));
            }
        }
    }
    readLocks(check, root, layout);
    // Both checks look at the finished layout, where refused parts are missing, so they wait until
    // nothing is recorded. The second test is made anew because the lock check may just have added
    // an error.
    if (check.clean())
        checkLockSpread(check, layout);
    if (check.clean() && whole)
        checkColourTotals(check, layout);

    if (!check.clean())
        return { std::nullopt, check.take() };
    return { std::move(layout), {} };
}

// The requested number is also passed as the expected level, so a file copied under another number
// without changing its "level" is refused. Errors are both logged and returned, and a caller need
// not log them again.
LevelLoadResult loadLevelLayout(const std::filesystem::path& dataDir, int level)
{
    const std::filesystem::path path = levelFilePath(dataDir, level);
    LevelLoadResult result;
    engine::Result<std::string> text = readLevelText(path);
    if (!text)
        result.errors.push_back({ path.string(), "", text.error() });
    else
        result = parseLevelLayout(*text, path.string(), level);
    for (const auto& error : result.errors)
        engine::Log::error("Level file {0}: {1}: {2}", error.file, error.field.empty() ? std::string("(file)") : error.field, error.message);
    return result;
}

// Writes without checking, so a layout built in code is validated only when its text is parsed
// again. Keys come out in the order they are set here. The level tools' fields "difficulty",
// "seed" and "certificate" are not written.
std::string writeLevelLayout(const LevelLayout& layout)
{
    nlohmann::ordered_json root;
    root["version"] = kLevelFormatVersion;
    root["level"] = layout.level;
    nlohmann::ordered_json timer;
    timer["tableSeconds"] = layout.timerTableSeconds;
    // Tests whether a value is present, not whether it is above zero: a countdown of 0 is written,
    // as levels 1 to 5 need the field.
    if (layout.sceneTimerSeconds)
        timer["sceneSeconds"] = *layout.sceneTimerSeconds;
    root["timer"] = timer;
    if (!layout.tip.empty())
        root["tip"] = layout.tip;
    root["spawners"] = nlohmann::ordered_json::array();
    for (const auto& spawner : layout.spawners) {
        nlohmann::ordered_json s;
        // The floats are widened to double, so 0.1f is written as 0.10000000149011612; reading
        // that back gives the same float.
        s["position"] = { spawner.position.x, spawner.position.y, spawner.position.z };
        s["yaw"] = spawner.yaw;
        s["restPoint"] = { spawner.restPoint.x, spawner.restPoint.y, spawner.restPoint.z };
        // The count is taken from the list, so it agrees with the SpringColors keys, which start
        // at 1.
        s["HowMuchSprings"] = spawner.colors.size();
        for (std::size_t k = 0; k < spawner.colors.size(); ++k)
            s["SpringColors" + std::to_string(k + 1)] = std::string(colorName(spawner.colors[k]));
        root["spawners"].push_back(s);
    }
    if (!layout.locks.empty()) {
        root["locks"] = nlohmann::ordered_json::array();
        // The doubled braces make an object with one key; a single pair would append the array
        // ["slot", 2] instead, which readLocks refuses.
        for (int slot : layout.locks)
            root["locks"].push_back({ { "slot", slot } });
    }
    return root.dump(2) + "\n";
}

}
