/*
 * Stores the chosen mode as text and mirrors it in three objects, on creation from the store and
 * afterwards at each choice.
 */
#include "game/menus/ModeSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

}

ModeSystem::ModeSystem()
{
    expose("SelectMode normal", [this] { SelectMode("normal"); });
    expose("SelectMode pro", [this] { SelectMode("pro"); });
    expose("SelectMode expert", [this] { SelectMode("expert"); });
}

void ModeSystem::awake()
{
    // This string must stay alive until `show()` returns, since only a view of it is passed on.
    std::string mode = world().store().getText(keys::Mode);
    // The level timer writes "normal" for a mode never chosen; the menu shows it the same way.
    show(mode.empty() ? std::string_view("normal") : std::string_view(mode));
}

void ModeSystem::SelectMode(std::string_view mode)
{
    world().store().setText(keys::Mode, mode);
    show(mode);
}

// Each object is compared with a different word, so at most one is active: "pro" gives off, on,
// off, and an unknown text hides all three.
void ModeSystem::show(std::string_view mode)
{
    setShown(mode1, mode == "normal");
    setShown(mode2, mode == "pro");
    setShown(mode3, mode == "expert");
}
