/*
 * Reads and writes level files, which hold the game's layout plus three keys of the tools:
 * difficulty, seed and certificate. Reading checks those keys and removes them, then passes the
 * remaining JSON to the game's own layout parser; errors from both sides are gathered in one list,
 * and a file is returned only when that list is empty. Writing puts the keys back into the
 * layout's JSON and prints it in a compact form. Spawner numbers count from 1 in the file and from
 * 0 in memory.
 */
#include "LevelFile.h"

#include "content/LevelJson.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levels {

namespace {

using json = nlohmann::ordered_json;

// From 2^53 on, a double no longer tells every whole number from its neighbour, so a JSON reader
// that uses doubles could change the seed.
constexpr std::uint64_t kLargestExactInteger = 1ull << 53;

// Like the two readers after it, treats an absent key as fine and leaves the extras untouched;
// only a wrong value adds an error.
void readDifficulty(const json& root, const std::string& file, LevelExtras& extras, std::vector<content::LevelLoadError>& errors)
{
    auto it = root.find("difficulty");
    if (it == root.end())
        return;
    const bool known = it->is_string()
        && std::any_of(std::begin(kDifficultyLabels), std::end(kDifficultyLabels), [&](const char* label) { return *it == label; });
    if (!known) {
        errors.push_back({ file, "difficulty", "expected one of \"intro\", \"easy\", \"medium\", \"hard\", is " + content::quoteLevelValue(*it) });
        return;
    }
    extras.difficulty = it->get<std::string>();
}

void readSeed(const json& root, const std::string& file, LevelExtras& extras, std::vector<content::LevelLoadError>& errors)
{
    auto it = root.find("seed");
    if (it == root.end())
        return;
    // The type test comes first and turns away negative numbers, fractions and strings before the
    // value is fetched.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() >= kLargestExactInteger) {
        errors.push_back({ file, "seed", "expected a whole number from 0 to 2^53 - 1, is " + content::quoteLevelValue(*it) });
        return;
    }
    extras.seed = it->get<std::uint64_t>();
}

void readCertificate(const json& root, const std::string& file, LevelExtras& extras, std::vector<content::LevelLoadError>& errors)
{
    auto it = root.find("certificate");
    if (it == root.end())
        return;
    // Without an array of spawners the count is 0, so any tap is then out of range, while an empty
    // certificate still passes. The contains test must come first, because indexing a const object
    // by a missing key is undefined.
    const auto spawners = root.contains("spawners") && root["spawners"].is_array() ? root["spawners"].size() : 0;
    if (!it->is_array()) {
        errors.push_back({ file, "certificate", "expected an array of spawner numbers" });
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& tap = (*it)[i];
        if (!tap.is_number_unsigned() || tap.get<std::uint64_t>() < 1 || tap.get<std::uint64_t>() > spawners) {
            errors.push_back({ file, "certificate[" + std::to_string(i) + "]",
                "expected a spawner number from 1 to " + std::to_string(spawners) + ", is " + content::quoteLevelValue(tap) });
            // Stops at the first bad tap, so a certificate made for another board gives one error
            // instead of a long list.
            return;
        }
        extras.certificate.push_back(static_cast<int>(tap.get<std::uint64_t>()) - 1);
    }
    // Set only once every tap has passed. It also tells an empty certificate from an absent one,
    // which writeLevelFile needs.
    extras.hasCertificate = true;
}

// An array without arrays or objects inside; an empty one counts too and prints as [].
bool isScalarArray(const json& value)
{
    return value.is_array() && std::none_of(value.begin(), value.end(), [](const json& v) { return v.is_structured(); });
}

// At most two plain fields, such as a point, printed as { "x": 1.5, "y": 2.5 }.
bool isSmallObject(const json& value)
{
    return value.is_object() && value.size() <= 2 && std::none_of(value.begin(), value.end(), [](const json& v) { return v.is_structured(); });
}

// Coordinates are floats in the game; print the shortest text that reads back as the same float.
std::string scalarText(const json& value)
{
    // A float 0.1 widened to double would print as 0.10000000149011612; narrowing it first gives
    // 0.1.
    if (value.is_number_float())
        return fmt::format("{}", static_cast<float>(value.get<double>()));
    return value.dump();
}

// Prints a value recursively, two spaces deeper per level. The caller has already written the
// indent and key before the value, so only inner lines and the closing bracket are padded here.
void print(std::ostringstream& out, const json& value, int indent)
{
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    if (!value.is_structured()) {
        out << scalarText(value);
        return;
    }
    if (isScalarArray(value) || isSmallObject(value)) {
        // Points, locks and certificates read best on one line.
        const bool small = value.is_object();
        out << (small ? "{ " : "[");
        std::size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            if (i > 0)
                out << ", ";
            if (small)
                out << json(it.key()).dump() << ": ";
            out << scalarText(*it);
        }
        out << (small ? " }" : "]");
        return;
    }
    const bool object = value.is_object();
    out << (object ? "{\n" : "[\n");
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        out << inner;
        if (object)
            out << json(it.key()).dump() << ": ";
        print(out, *it, indent + 2);
        out << (i + 1 < value.size() ? ",\n" : "\n");
    }
    out << pad << (object ? "}" : "]");
}

}

// Reads the level from names such as 007.json, which gives 7; a name of another form gives 0. The
// limit of six digits keeps stoi within the range of int.
int levelNumberFromName(const std::filesystem::path& path)
{
    const std::string stem = path.stem().string();
    if (path.extension() != ".json" || stem.empty() || stem.size() > 6 || !std::all_of(stem.begin(), stem.end(), ::isdigit))
        return 0;
    return std::stoi(stem);
}

LevelFileResult parseLevelFile(std::string_view text, const std::string& fileName, int expectedLevel, content::LevelChecks checks)
{
    LevelFileResult result;
    engine::Result<json> parsed = content::parseLevelJson(text);
    if (!parsed) {
        // An empty field marks an error of the whole file, which describeError shows as "(file)".
        result.errors.push_back({ fileName, "", parsed.error() });
        return result;
    }
    json& root = *parsed;
    LevelExtras extras;
    // A root that is not an object has no keys to take out and goes straight to the layout parser.
    if (root.is_object()) {
        readDifficulty(root, fileName, extras, result.errors);
        readSeed(root, fileName, extras, result.errors);
        readCertificate(root, fileName, extras, result.errors);
        // The keys are erased after all three readers have run, so the layout parser sees only
        // what is left.
        root.erase("difficulty");
        root.erase("seed");
        root.erase("certificate");
    }
    content::LevelLoadResult loaded = content::parseLevelLayout(root.dump(), fileName, expectedLevel, checks);
    result.errors.insert(result.errors.end(), loaded.errors.begin(), loaded.errors.end());
    // One bad extra is enough to refuse the file, even when the layout itself is sound.
    if (!result.errors.empty() || !loaded.ok())
        return result;
    result.file = LevelFile { fileName, std::move(*loaded.layout), std::move(extras) };
    return result;
}

LevelFileResult readLevelFile(const std::filesystem::path& path, content::LevelChecks checks)
{
    engine::Result<std::string> text = content::readLevelText(path);
    if (!text) {
        LevelFileResult result;
        result.errors.push_back({ path.string(), "", text.error() });
        return result;
    }
    return parseLevelFile(*text, path.string(), levelNumberFromName(path), checks);
}

std::string writeLevelFile(const LevelFile& file)
{
    // Going through the layout's written text keeps its field order, since ordered_json preserves
    // the order of insertion.
    const json layout = json::parse(content::writeLevelLayout(file.layout));
    json root;
    for (auto it = layout.begin(); it != layout.end(); ++it) {
        root[it.key()] = *it;
        // Difficulty and seed follow directly after the level number, near the top of the file.
        // They are written only when this key turns up in the layout.
        if (it.key() == "level") {
            if (!file.extras.difficulty.empty())
                root["difficulty"] = file.extras.difficulty;
            if (file.extras.seed)
                root["seed"] = *file.extras.seed;
        }
    }
    if (file.extras.hasCertificate) {
        json taps = json::array();
        for (int spawner : file.extras.certificate)
            taps.push_back(spawner + 1);
        root["certificate"] = taps;
    }
    std::ostringstream out;
    print(out, root, 0);
    out << "\n";
    return out.str();
}

std::string describeError(const content::LevelLoadError& error)
{
    return error.file + ": " + (error.field.empty() ? std::string("(file)") : error.field) + ": " + error.message;
}

}
