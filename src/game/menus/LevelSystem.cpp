/*
 * Labels the level map when the scene is created, and passes scene names to the world's loader,
 * logging a failed load.
 */
#include "game/menus/LevelSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <array>
#include <string>

LevelSystem::LevelSystem() = default;

void LevelSystem::awake()
{
    Level = world().store().getInt(keys::MyLevel);
    if (!text1)
        return;
    const std::array<const engine::Link<engine::UiText>*, 10> labels { &text1, &text2, &text3, &text4, &text5, &text6,
        &text7, &text8, &text9, &text10 };
    // At level 12, text1 shows 12 and text10 shows 21; an empty label is skipped without shifting
    // the numbers after it.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (*labels[i])
            (*labels[i])->text = std::to_string(Level + static_cast<int>(i));
    }
}

void LevelSystem::LoadLoadingScene(std::string_view sceneName)
{
    if (sceneName.empty()) {
        engine::Log::error("Scene name is invalid!");
        return;
    }
    if (auto loaded = world().loadScene(sceneName); !loaded)
        engine::Log::error(loaded.error());
}
