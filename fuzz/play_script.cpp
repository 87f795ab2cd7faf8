// Fuzz target: the play-script reader (app/PlayScript.h) on any text.
//
// Whatever the text, reading returns commands or an error naming the line; every command read carries a line
// number within the text, and numbers within the ranges the reader states.
#include "app/PlayScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = app::parsePlayScript(text);
    if (!script) {
        if (script.error().rfind("script line ", 0) != 0)
            std::abort();
        return 0;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const app::ScriptCommand& command : script->commands) {
        if (command.line < 1 || command.line > lines || !std::isfinite(command.number) || !std::isfinite(command.second))
            std::abort();
    }
    return 0;
}
