/*
 * Looks up level layouts, remembers each outcome, and turns the layouts into templates that place
 * a level on a shared board. A lookup tries the remembered entries first, then the results of a
 * background read if one was started, and only then the file itself. Failures travel as error
 * values beside the layouts, so one unreadable level does not stop the others from becoming
 * templates. The templates do their placing later, when their function is run with a root object.
 */
#include "LevelTemplates.h"
#include "LevelJson.h"

#include "game/level/GamePlayLevels.h"

#include "engine/BackgroundWork.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <string>
#include <unordered_set>

namespace content {

namespace {

// Joins the errors as "file: field: message" with "; " between them; an error with an empty field
// shortens to "file: message".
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

// Works from its arguments alone and touches no library state, so both entry() and the prefetch
// worker can use it.
LevelLibrary::Entry readEntry(const std::filesystem::path& dataDir, int level)
{
    if (dataDir.empty())
        return engine::Error { "no layout was given for it" };
    std::filesystem::path file = levelFilePath(dataDir, level);
    engine::Result<std::string> text = readLevelText(file);
    if (!text)
        return engine::Error { file.string() + ": " + text.error() };
    LevelLoadResult result = parseLevelLayout(*text, file.string(), level);
    if (!result.ok())
        return engine::Error { describe(result.errors) };
    return std::move(*result.layout);
}

}

LevelLibrary::LevelLibrary(std::filesystem::path dataDir)
    : m_dataDir(std::move(dataDir))
{
}

void LevelLibrary::setLayout(int level, LevelLayout layout)
{
    m_entries.insert_or_assign(level, Entry { std::move(layout) });
}

void LevelLibrary::prefetch()
{
    if (m_dataDir.empty() || m_prefetched.valid())
        return;
    // The worker has its own copy of the directory and fills its own vector; m_entries is written
    // only by setLayout() and entry().
    m_prefetched = engine::startAhead([dir = m_dataDir] {
        std::vector<Entry> read;
        read.reserve(kOwnLayoutCount);
        for (int level = 1; level <= kOwnLayoutCount; ++level)
            read.push_back(readEntry(dir, level));
        return read;
    });
}

const LevelLibrary::Entry& LevelLibrary::entry(int level) const
{
    auto found = m_entries.find(level);
    if (found != m_entries.end())
        return found->second;
    if (m_prefetched.valid()) {
        std::vector<Entry> read = m_prefetched.get();
        // Slot 0 holds level 1. try_emplace leaves an existing entry alone, so a layout from
        // setLayout() wins over the file's.
        for (std::size_t i = 0; i < read.size(); ++i)
            m_entries.try_emplace(static_cast<int>(i) + 1, std::move(read[i]));
        if (found = m_entries.find(level); found != m_entries.end())
            return found->second;
    }
    // An error is stored like a layout, so a failed file is not read again. Inserting into a map
    // moves no other entry, so references returned earlier stay valid.
    return m_entries.emplace(level, readEntry(m_dataDir, level)).first->second;
}

std::string levelTip(const LevelLibrary& library, int level)
{
    if (level < 1 || level > kOwnLayoutCount)
        return {};
    const LevelLibrary::Entry& entry = library.entry(level);
    return entry ? entry->tip : std::string();
}

void fillLevelTemplates(GamePlayLevels& levels, std::shared_ptr<Board> board, const LevelLibrary& library)
{
    engine::set(levels, &GamePlayLevels::OwnLevels, kOwnLayoutCount);
    std::vector<engine::Template> layouts(kOwnLayoutCount);
    std::vector<std::string> problems(kOwnLayoutCount);
    for (int level = 1; level <= kOwnLayoutCount; ++level) {
        // Level 1 goes to slot 0. Both lists keep full length: a failed level leaves a default
        // template beside its reason, a good one an empty reason.
        auto index = static_cast<std::size_t>(level - 1);
        const LevelLibrary::Entry& entry = library.entry(level);
        if (!entry) {
            problems[index] = entry.error();
            continue;
        }
        layouts[index] = layoutTemplate(level, *entry, board);
    }
    engine::set(levels, &GamePlayLevels::Levels, std::move(layouts));
    engine::set(levels, &GamePlayLevels::LevelProblems, std::move(problems));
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
        // The new roots are those missing from the snapshot taken before placing. They are
        // collected first and parented afterwards, so the root list is not changed while it is
        // being walked.
        for (engine::GameObject* object : world.roots()) {
            if (!before.contains(object) && object != &root)
                made.push_back(object);
        }
        for (engine::GameObject* object : made)
            object->transform().setParent(&root.transform(), true);
    } };
}

}
