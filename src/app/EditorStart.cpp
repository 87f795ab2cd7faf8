/*
 * Prepares an editing run in two steps: openEditing finds the drafts directory and opens the
 * level, and makeEditorGame then rewrites a GameSetup around the result. Setting its editor field
 * makes Game start in the editor's scene.
 */
#include "EditorStart.h"

#include "engine/DataPaths.h"
#include "engine/KeyValueStore.h"

#include <charconv>

namespace app {

engine::Result<editor::SessionOptions> openEditing(const std::string& edit, const std::filesystem::path& gameData,
    const std::optional<std::filesystem::path>& dataDir, bool headless)
{
    auto paths = engine::DataPaths::resolve(dataDir);
    if (!paths)
        return engine::Error { "--edit: no place for the drafts: " + paths.error() };
    const std::filesystem::path drafts = paths->dataDir() / "drafts";
    int level = 0;
    // Digits alone are not enough: a number too large for int makes from_chars report an error,
    // and the text is then opened as a file.
    const bool number = !edit.empty() && edit.find_first_not_of("0123456789") == std::string::npos
        && std::from_chars(edit.data(), edit.data() + edit.size(), level).ec == std::errc {};
    auto opened = number ? editor::openLevel(level, gameData, drafts) : editor::openLevelFile(edit, drafts);
    if (!opened)
        return engine::Error { opened.error() };
    editor::SessionOptions options;
    options.opened = std::move(*opened);
    options.settleVerdicts = headless;
    return options;
}

void makeEditorGame(GameSetup& setup, editor::SessionOptions editing)
{
    // Replaces whatever store the setup held with an empty one that has no file behind it.
    setup.store = std::make_shared<engine::KeyValueStore>();
    setup.startLevel.reset();
    setup.analyticsLogDir.reset();
    setup.collectorQueueFile.reset();
    // No SDK key: the stand-in shows no ads in a play-test.
    sdk::MediationScript noAds;
    noAds.sdkKey.clear();
    setup.ads = noAds;
    setup.adsMode.reset();
    setup.editor = std::move(editing);
}

}
