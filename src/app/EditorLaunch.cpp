/*
 * Installs the editor in the World before loading its scene by name; a failed load is logged and
 * the caller gets no error.
 */
#include "EditorLaunch.h"

#include "editor/EditorScene.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace app {

void launchEditor(engine::World& world, editor::SessionOptions options, std::shared_ptr<content::LevelLibrary> levels)
{
    editor::installEditor(world, std::move(options), std::move(levels));
    if (auto loaded = world.loadScene(editor::kLevelEditorScene); !loaded)
        engine::Log::error(loaded.error());
}

}
