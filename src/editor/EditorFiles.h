// EditorFiles: what the level editor opens and where it writes.
//
// A level has its own file (data/levels/NNN.json for `--edit N`, or the file named by `--edit FILE`) and a
// draft of the same name in the drafts folder (DIR/drafts under the player's data directory). The editor
// opens the draft when there is one (the designer's latest work, written after every change), else the
// level's file, else an empty board. The level's file is read as the game's loader reads it, and a file the
// loader refuses is not opened: the errors name the file, the field and what is wrong. A draft may be what
// the game would not play yet (no spawner, colours not in threes); a draft that cannot be read at all is
// moved aside (NNN.broken.json) rather than written over, and the level's file is opened instead.
//
// Files are written whole or not at all: the text goes to a temporary file beside the target, is flushed to
// the disk, and then takes the target's name.
#pragma once

#include "content/LevelLayout.h"
#include "levels/LevelFile.h"

#include "engine/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace editor {

struct OpenedLevel {
    content::LevelLayout layout;
    // The fields of the level's file that the editor keeps (its difficulty label).
    levels::LevelExtras extras;
    // Where a proven level is saved, and where its draft lives.
    std::filesystem::path levelFile;
    std::filesystem::path draftFile;
    // What was opened, for the editor's message line ("Opened your draft of level 7 ...").
    std::string note;
    // A problem found on the way that did not stop the opening (a draft moved aside, a file the game would
    // not play as it stands).
    bool warning { false };
    // What was opened is the level's file as it stands (no draft was taken in its place).
    bool isLevelFile { false };
};

// `--edit N`: level N of the game's data (1 to the number of layouts the game plays).
engine::Result<OpenedLevel> openLevel(int level, const std::filesystem::path& gameData, const std::filesystem::path& draftsDir);
// `--edit FILE`: a level file anywhere; a file that does not exist yet is a new level named NNN.json.
engine::Result<OpenedLevel> openLevelFile(const std::filesystem::path& file, const std::filesystem::path& draftsDir);

// Writes `text` to `path` whole (see above), making its folder when needed.
engine::Result<void> writeWhole(const std::filesystem::path& path, const std::string& text);

// The draft's text: the level file without a certificate (a draft is proven again when it is opened).
std::string draftText(const content::LevelLayout& layout, const levels::LevelExtras& extras);

}
