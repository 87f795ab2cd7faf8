#include "LevelTemplates.h"

#include "game/level/GamePlayLevels.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>

namespace content {

namespace {

std::optional<std::string> readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string describe(const std::vector<LevelLoadError>& errors)
{
    std::string text;
    for (const auto& error : errors) {
        if (!text.empty())
            text += "; ";
        text += error.file + ": " + (error.field.empty() ? "" : error.field + ": ") + error.message;
    }
    return text;
}

// Places the layout with the board's own placement, then gathers what it made under the template's root so
// that the layout is one object tree.
engine::Template layoutTemplate(int level, LevelLayout layout, std::shared_ptr<Board> board)
{
    return engine::Template { "Level" + std::to_string(level), [layout = std::move(layout), board](engine::GameObject& root) {
        engine::World& world = root.world();
        std::unordered_set<engine::GameObject*> before(world.roots().begin(), world.roots().end());
        placeLevel(world, *board, layout);
        std::vector<engine::GameObject*> made;
        for (engine::GameObject* object : world.roots()) {
            if (!before.contains(object) && object != &root)
                made.push_back(object);
        }
        for (engine::GameObject* object : made)
            object->transform().setParent(&root.transform(), true);
    } };
}

}

void fillLevelTemplates(GamePlayLevels& levels, std::shared_ptr<Board> board, const std::filesystem::path& dataDir)
{
    levels.Levels.assign(kOwnLayoutCount, {});
    levels.LevelProblems.assign(kOwnLayoutCount, {});
    for (int level = 1; level <= kOwnLayoutCount; ++level) {
        auto index = static_cast<std::size_t>(level - 1);
        std::filesystem::path file = levelFilePath(dataDir, level);
        std::optional<std::string> text = readText(file);
        if (!text) {
            levels.LevelProblems[index] = file.string() + ": file not found or unreadable";
            continue;
        }
        LevelLoadResult result = parseLevelLayout(*text, file.string(), level);
        if (!result.ok()) {
            levels.LevelProblems[index] = describe(result.errors);
            continue;
        }
        levels.Levels[index] = layoutTemplate(level, std::move(*result.layout), board);
    }
}

}
