// GamePlayLevels: places the current level's layout when the gameplay scene starts.
//
// Levels 1 to `OwnLevels` (the shipped count, 100 unless the scene says otherwise) use their own layout (entry
// n - 1 of `Levels`). Above it the layouts repeat: a level that is a multiple of 5 cycles through the hard
// layouts 40, 45, ... up to the last multiple of 5 among the shipped ones; any other takes a random shipped
// layout from 41 up that is no multiple of 5. The choice is stored ("SavedHardLevel", "SavedRandomLevel") so retries
// and restarts keep it until the level is won. An entry without a template is never guessed at: the error
// names the level, the layout and why it is missing (`LevelProblems`, filled by whoever loaded the files).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

class GamePlayLevels final : public engine::Component {
public:
    static constexpr int HardLevelStart = 40;
    static constexpr int HardLevelInterval = 5;

    GamePlayLevels();

    // The levels with a layout of their own; at least HardLevelStart + HardLevelInterval.
    engine::Setting<int> OwnLevels;
    engine::Setting<std::vector<engine::Template>> Levels;
    // Why an entry of `Levels` is empty (for example "data/levels/007.json: file not found"); may be shorter.
    engine::Setting<std::vector<std::string>> LevelProblems;
    int LEVELS { 0 };
    engine::Setting<glm::vec3> TransformPosition;
    // Shown above level PanelAboveLevel, whatever the count of own layouts.
    engine::Link<engine::GameObject> PanelForLevelsafter100lvl;
    static constexpr int PanelAboveLevel = 100;

    static auto links()
    {
        using T = GamePlayLevels;
        return engine::links(engine::setting("OwnLevels", &T::OwnLevels, 100),
            engine::setting("Levels", &T::Levels),
            engine::setting("LevelProblems", &T::LevelProblems),
            engine::setting("TransformPosition", &T::TransformPosition),
            engine::optional("PanelForLevelsafter100lvl", &T::PanelForLevelsafter100lvl));
    }

    // The hard layouts repeated above OwnLevels: 40, 45, ... up to HardLevelEnd().
    std::vector<int> hardLevels;
    // The copy placed for this level; null when none could be.
    engine::Ref<engine::GameObject> placedLayout;
    // The layout number chosen for this level, 0 when none.
    int chosenLayout { 0 };

    // The last hard layout: the last multiple of 5 up to OwnLevels.
    int HardLevelEnd() const;
    // The hard layout of a level above OwnLevels that is a multiple of 5: with 100 own levels 105 takes 40,
    // 110 takes 45, ... 170 40 again.
    int hardLayoutFor(int level) const;

    void ResetSavedLevel();
    // The layout number for a level, drawing and storing the choice above 100 when none is stored yet.
    int chooseLayout(int level);

    void awake() override;

private:
    int lastOwnLayout() const;
    int randomLayout();
    bool isHardLayout(int layout) const;
    void place(int level, int layout);
};
