// EditorLaunch: opens the level editor's scene in the game's World (coilix --edit). The editor is a desktop tool
// (its verdicts and measures run on worker threads, its drafts are files written as they change), so the web
// page's build has its own answer: no editor, said in the log.
#pragma once

#include "editor/EditorSession.h"

#include <memory>

namespace content {
class LevelLibrary;
}

namespace engine {
class World;
}

namespace app {

void launchEditor(engine::World& world, editor::SessionOptions options, std::shared_ptr<content::LevelLibrary> levels);

}
