// LevelTemplates: the layouts of levels 1 to 100 as templates for the level choice (`GamePlayLevels`), and
// the library they are read from.
//
// The library reads each data/levels/NNN.json once per run, on the first gameplay scene that needs it, and
// keeps the layout (or why there is none: the file and what is wrong) for every later load of the scene. The
// level tools give it layouts of their own by level number instead (a generated level, a probed layout); a
// library without a data directory has only those. A library may read its files ahead on a worker thread
// (prefetch). Each layout that reads whole becomes a template that
// places that layout's spawners and locks on the board under one root; an entry without one keeps the
// reason beside it, reported only if that layout is ever chosen.
#pragma once

#include "GameBoard.h"
#include "LevelLayout.h"

#include "engine/Result.h"
#include "engine/Template.h"

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>

class GamePlayLevels;

namespace content {

class LevelLibrary {
public:
    // An empty directory: no files, only the layouts given with setLayout.
    explicit LevelLibrary(std::filesystem::path dataDir = {});

    const std::filesystem::path& dataDir() const { return m_dataDir; }
    // Plays `layout` as layout number `level`, in place of its file.
    void setLayout(int level, LevelLayout layout);

    // A layout, or why there is none (the file and what is wrong with it).
    using Entry = engine::Result<LevelLayout>;
    // Layout 1..kOwnLayoutCount; read from its file the first time.
    const Entry& entry(int level) const;
    // Starts reading every layout file on a worker thread, so the first gameplay scene finds them read instead
    // of spending a frame on a hundred files. Reading is pure (the files and their parse; no log, no game
    // state); the first entry() that needs a file waits for the worker and takes what it read. Layouts given
    // with setLayout keep their place.
    void prefetch();

private:
    std::filesystem::path m_dataDir;
    mutable std::map<int, Entry> m_entries;
    mutable std::future<std::vector<Entry>> m_prefetched;
};

// The tip of a shipped level's layout (empty for none, for a level without a layout of its own, or one whose
// layout does not read).
std::string levelTip(const LevelLibrary& library, int level);

// `board` is filled by the caller before the chosen layout is placed (when the scene awakens).
void fillLevelTemplates(GamePlayLevels& levels, std::shared_ptr<Board> board, const LevelLibrary& library);

// The template of one layout, "Level<level>": the board's own placement of its spawners and locks, under one
// root (the level editor places its draft with it, as the gameplay scene places a level).
engine::Template layoutTemplate(int level, LevelLayout layout, std::shared_ptr<Board> board);

}
