// Fuzz target: a level layout file as the game and the level tools read it.
//
// Any text must come back as a layout or as errors naming the file, never as a crash, a hang or undefined
// behaviour; a layout that is accepted must write out as text that reads back as the same layout. The level
// editor's drafts are read with the draft checks: every whole level is a draft, and a draft read back is the
// same draft.
#include "content/LevelLayout.h"
#include "levels/LevelFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const content::LevelLoadResult game = content::parseLevelLayout(text, "fuzz.json");
    if (game.ok()) {
        const std::string written = content::writeLevelLayout(*game.layout);
        const content::LevelLoadResult again = content::parseLevelLayout(written, "again.json");
        if (!again.ok() || content::writeLevelLayout(*again.layout) != written)
            std::abort();
    } else if (game.errors.empty()) {
        std::abort();
    }
    const content::LevelLoadResult draft = content::parseLevelLayout(text, "fuzz.json", 0, content::LevelChecks::Draft);
    if (game.ok() && !draft.ok())
        std::abort(); // a level the game plays is always a draft the editor opens
    if (draft.ok()) {
        const std::string written = content::writeLevelLayout(*draft.layout);
        const content::LevelLoadResult again = content::parseLevelLayout(written, "again.json", 0, content::LevelChecks::Draft);
        if (!again.ok() || content::writeLevelLayout(*again.layout) != written)
            std::abort();
    } else if (draft.errors.empty()) {
        std::abort();
    }
    const levels::LevelFileResult tools = levels::parseLevelFile(text, "fuzz.json");
    if (tools.ok()) {
        if (!game.ok())
            std::abort(); // the tools never accept what the game refuses
        const std::string written = levels::writeLevelFile(*tools.file);
        if (!levels::parseLevelFile(written, "again.json").ok())
            std::abort();
    }
    // The level editor reads its drafts as level files with the draft checks.
    const levels::LevelFileResult drafted = levels::parseLevelFile(text, "fuzz.json", 0, content::LevelChecks::Draft);
    if (drafted.ok()) {
        if (!draft.ok())
            std::abort();
        const std::string written = levels::writeLevelFile(*drafted.file);
        if (!levels::parseLevelFile(written, "again.json", 0, content::LevelChecks::Draft).ok())
            std::abort();
    } else if (tools.ok() || drafted.errors.empty()) {
        std::abort(); // a level file the tools read is a draft the editor opens, and a refusal says why
    }
    return 0;
}
