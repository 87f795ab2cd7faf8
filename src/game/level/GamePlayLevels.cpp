#include "game/level/GamePlayLevels.h"

#include "game/state/FirstRunValues.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <algorithm>

namespace {

}

GamePlayLevels::GamePlayLevels()
{
    expose("ResetSavedLevel", &GamePlayLevels::ResetSavedLevel);
}

int GamePlayLevels::lastOwnLayout() const
{
    // Fewer own levels than the first hard layout would leave nothing to repeat.
    return std::max(*OwnLevels, HardLevelStart + HardLevelInterval);
}

int GamePlayLevels::HardLevelEnd() const
{
    return lastOwnLayout() - lastOwnLayout() % HardLevelInterval;
}

int GamePlayLevels::hardLayoutFor(int level) const
{
    const int count = (HardLevelEnd() - HardLevelStart) / HardLevelInterval + 1;
    // The first repeated hard level is the first multiple of 5 above the own levels.
    const int firstRepeated = HardLevelEnd() + HardLevelInterval;
    const int step = (level - firstRepeated) / HardLevelInterval;
    // Repeated levels start there, so the step is never negative; the modulo keeps it in range anyway.
    const int index = ((step % count) + count) % count;
    return HardLevelStart + index * HardLevelInterval;
}

void GamePlayLevels::ResetSavedLevel()
{
    auto& store = world().store();
    store.deleteKey(keys::SavedHardLevel);
    store.deleteKey(keys::SavedRandomLevel);
    store.flush();
}

bool GamePlayLevels::isHardLayout(int layout) const
{
    return std::find(hardLevels.begin(), hardLevels.end(), layout) != hardLevels.end();
}

int GamePlayLevels::randomLayout()
{
    int layout = 0;
    do
        layout = world().random().range(HardLevelStart + 1, lastOwnLayout() + 1);
    while (isHardLayout(layout));
    return layout;
}

int GamePlayLevels::chooseLayout(int level)
{
    if (level <= OwnLevels)
        return level;
    auto& store = world().store();
    bool hard = level % HardLevelInterval == 0;
    const StoredKey& key = hard ? keys::SavedHardLevel : keys::SavedRandomLevel;
    int layout = store.getInt(key, -1);
    if (layout != -1)
        return layout;
    layout = hard ? hardLayoutFor(level) : randomLayout();
    store.setInt(key, layout);
    store.flush();
    return layout;
}

void GamePlayLevels::awake()
{
    hardLevels.clear();
    for (int layout = HardLevelStart; layout <= HardLevelEnd(); layout += HardLevelInterval)
        hardLevels.push_back(layout);
    // A store without "MyLevel" has not been through a first run yet; such a player is on level 1.
    LEVELS = world().store().getInt(keys::MyLevel, FirstRunValues::MyLevel);
    if (LEVELS < 1)
        return;
    if (LEVELS > PanelAboveLevel && PanelForLevelsafter100lvl)
        PanelForLevelsafter100lvl->setActive(true);
    int layout = chooseLayout(LEVELS);
    place(LEVELS, layout);
}

void GamePlayLevels::place(int level, int layout)
{
    auto index = static_cast<std::size_t>(layout - 1);
    if (layout < 1 || index >= Levels->size() || !(*Levels)[index]) {
        std::string why = index < LevelProblems->size() && !(*LevelProblems)[index].empty()
            ? (*LevelProblems)[index]
            : std::string("no layout template was given for it");
        engine::Log::error("Level {0} has no layout {1}: {2}", level, layout, why);
        return;
    }
    const engine::Template& layoutTemplate = (*Levels)[index];
    engine::GameObject& copy = world().instantiate(layoutTemplate);
    // The template keeps its own rotation; only its place is set here.
    copy.transform().setPosition(TransformPosition);
    copy.setActive(true);
    placedLayout = copy;
    chosenLayout = layout;
}
