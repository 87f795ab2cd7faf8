/*
 * Turns the text of a debug input field into a level number, stores it and reloads the active
 * scene, so the level starts from the stored value.
 */
#include "game/level/Cheats.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Result.h"
#include "engine/World.h"

#include <charconv>
#include <string>

namespace {

engine::Result<int> wholeNumber(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no leading plus, so "+5" is read from the 5.
    if (begin != end && *begin == '+')
        ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Text such as "12a" stops short of the end and is refused, as are an empty field and a number
    // too large for int.
    if (ec != std::errc {} || ptr != end || begin == end)
        return engine::Error { "\"" + text + "\" is not a whole number" };
    return value;
}

}

Cheats::Cheats()
{
    expose("LoadThisLevel", &Cheats::LoadThisLevel);
}

void Cheats::LoadThisLevel()
{
    engine::Result<int> level = wholeNumber(tmpInputField ? tmpInputField->text() : std::string());
    if (!level) {
        engine::Log::warning("Invalid level input: {0}", level.error());
        return;
    }
    if (*level < 1 || *level > lastLevel) {
        if (wronglvl)
            wronglvl->setActive(true);
        return;
    }
    world().store().setInt(keys::MyLevel, *level);
    if (auto loaded = world().loadScene(world().activeScene()); !loaded)
        engine::Log::error(loaded.error());
}
