/*
 * Chooses what the editor starts from and writes its text to disk. Both open functions read the
 * level's file or begin an empty level, then set the draft's path and let preferDraft lay a usable
 * draft over the result. openLevel checks the level number before it reads; openLevelFile can do
 * so only afterwards, since the number may come from the file's contents. Failures come back as an
 * engine::Error with a message for the designer.
 */
#include "EditorFiles.h"

#include "LayoutEdits.h"

#include "content/LevelJson.h"
#include "content/LevelTemplates.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace editor {

namespace {

// One complaint per line, with no line break before the first or after the last.
std::string joined(const std::vector<content::LevelLoadError>& errors)
{
    std::string text;
    for (const auto& error : errors)
        text += (text.empty() ? "" : "\n") + levels::describeError(error);
    return text;
}

bool isThere(const std::filesystem::path& path)
{
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // there.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

engine::Result<void> checkPlayable(int level, const std::string& what)
{
    if (level < 1 || level > content::kOwnLayoutCount)
        return engine::Error { what + " is level " + std::to_string(level) + ": the game plays its own layouts for levels 1 to "
            + std::to_string(content::kOwnLayoutCount) };
    return {};
}

// The file read as the game reads it. A file whose only fault is one a draft may have (colours not yet in
// threes, no spawner) opens as a draft, with the loader's complaint as a warning; any other fault refuses it.
engine::Result<OpenedLevel> readLevel(const std::filesystem::path& file, int expectedLevel)
{
    // The strict reading comes first, and the lenient one is tried only when it fails. If both
    // fail, the strict reading's complaints are the ones reported.
    const levels::LevelFileResult whole = levels::readLevelFile(file);
    OpenedLevel opened;
    opened.levelFile = file;
    if (whole.ok()) {
        opened.layout = whole.file->layout;
        opened.extras = whole.file->extras;
        opened.note = "Opened " + file.string();
        opened.isLevelFile = true;
        return opened;
    }
    const levels::LevelFileResult draft = levels::readLevelFile(file, content::LevelChecks::Draft);
    if (!draft.ok())
        return engine::Error { joined(whole.errors) };
    // An expected level of 0, as openLevelFile passes, accepts whichever level the file names.
    if (expectedLevel > 0 && draft.file->layout.level != expectedLevel)
        return engine::Error { file.string() + ": level: the file is for level " + std::to_string(expectedLevel) };
    opened.layout = draft.file->layout;
    opened.extras = draft.file->extras;
    opened.note = "Opened " + file.string() + ", which the game would not play as it stands: " + joined(whole.errors);
    opened.warning = true;
    return opened;
}

// The draft over what was opened, when there is a readable one; a broken draft is moved aside.
void preferDraft(OpenedLevel& opened, int level)
{
    if (!isThere(opened.draftFile))
        return;
    const levels::LevelFileResult draft = levels::readLevelFile(opened.draftFile, content::LevelChecks::Draft);
    // A readable draft for another level is treated like a broken one, so it cannot put its layout
    // under this level's name.
    if (draft.ok() && draft.file->layout.level == level) {
        opened.layout = draft.file->layout;
        // The level file's difficulty label wins; the draft's is used only where the file gave
        // none.
        if (opened.extras.difficulty.empty())
            opened.extras.difficulty = draft.file->extras.difficulty;
        opened.note = "Opened your draft of level " + std::to_string(level) + " (" + opened.draftFile.string() + "); "
            + opened.levelFile.string() + " stays as it is until you save";
        // A warning from readLevel was about the file's layout, which the draft has just replaced.
        opened.warning = false;
        opened.isLevelFile = false;
        return;
    }
    std::filesystem::path aside = opened.draftFile;
    // 007.json becomes 007.broken.json in the same folder. If the rename fails, opening still goes
    // on, and the note says the draft stayed in place.
    aside.replace_extension(".broken.json");
    std::error_code error;
    std::filesystem::rename(opened.draftFile, aside, error);
    const std::string why = draft.ok() ? "it is for level " + std::to_string(draft.file->layout.level) : joined(draft.errors);
    opened.note = "Your draft " + opened.draftFile.string() + " could not be used (" + why + "); "
        + (error ? "it stays where it is, and the next change writes a new one over it" : "it was moved to " + aside.string()) + ". "
        + opened.note;
    opened.warning = true;
}

}

std::string draftText(const content::LevelLayout& layout, const levels::LevelExtras& extras)
{
    levels::LevelFile file;
    file.layout = layout;
    file.extras.difficulty = extras.difficulty;
    return levels::writeLevelFile(file);
}

engine::Result<OpenedLevel> openLevel(int level, const std::filesystem::path& gameData, const std::filesystem::path& draftsDir)
{
    if (auto playable = checkPlayable(level, "--edit " + std::to_string(level)); !playable)
        return engine::Error { playable.error() };
    const std::filesystem::path file = content::levelFilePath(gameData, level);
    OpenedLevel opened;
    if (isThere(file)) {
        auto read = readLevel(file, level);
        if (!read)
            return read;
        opened = std::move(*read);
    } else {
        opened.layout = emptyLevel(level);
        opened.levelFile = file;
        opened.note = "Level " + std::to_string(level) + " has no file yet (" + file.string() + "): a new level on an empty board";
    }
    // Set only now, because the assignment from readLevel above replaces the whole struct, and
    // before preferDraft, which looks for the draft at this path.
    opened.draftFile = draftsDir / file.filename();
    preferDraft(opened, level);
    return opened;
}

engine::Result<OpenedLevel> openLevelFile(const std::filesystem::path& file, const std::filesystem::path& draftsDir)
{
    OpenedLevel opened;
    if (isThere(file)) {
        auto read = readLevel(file, 0);
        if (!read)
            return read;
        opened = std::move(*read);
    } else {
        // A missing file has no contents to give its level, so the name must; 0 means that it
        // holds no number.
        const int level = levels::levelNumberFromName(file);
        if (level == 0)
            return engine::Error { file.string() + " does not exist, and its name gives no level number: name a new level NNN.json" };
        opened.layout = emptyLevel(level);
        opened.levelFile = file;
        opened.note = file.string() + " does not exist yet: a new level " + std::to_string(level) + " on an empty board";
    }
    if (auto playable = checkPlayable(opened.layout.level, file.string()); !playable)
        return engine::Error { playable.error() };
    opened.draftFile = draftsDir / file.filename();
    preferDraft(opened, opened.layout.level);
    return opened;
}

engine::Result<void> writeWhole(const std::filesystem::path& path, const std::string& text)
{
    std::error_code error;
    // A failure here is not reported by itself: the fopen below then fails and gives the reason.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // Being in the target's folder keeps the later rename within one file system.
    std::filesystem::path temporary = path;
    temporary += ".writing";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return engine::Error { "cannot write " + temporary.string() + ": " + std::strerror(errno) };
    // The order matters: fflush hands the C library's buffer to the system, and only then can
    // fsync force those bytes to the disk.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    // Kept at once, as fclose may change errno. The file is closed even after a failed write.
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return engine::Error { "cannot write " + path.string() + ": " + std::strerror(written ? errno : writeError) };
    }
    // Until this rename the target still holds its old text, so a failure up to here costs only
    // the temporary file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The message is copied first because the remove below reuses `error`.
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return engine::Error { "cannot replace " + path.string() + ": " + why };
    }
    return {};
}

}
