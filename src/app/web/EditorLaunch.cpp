// The page has no level editor: nothing in it asks for one, and a page cannot write the drafts' files.
#include "app/EditorLaunch.h"

#include "engine/Log.h"

namespace app {

void launchEditor(engine::World&, editor::SessionOptions, std::shared_ptr<content::LevelLibrary>)
{
    engine::Log::error("The level editor is a desktop tool: run coilix --edit on a desktop");
}

}
