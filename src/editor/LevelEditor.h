// LevelEditor: the editor scene's one controller. Each frame it takes the worker's answers (EditorSession::
// poll), the keys (EditorShortcuts, Escape, enter), places the level again when its version changed (the
// board's own placement, as the gameplay scene places a level), and shows the session on the panels: the
// tool in hand, the verdict, the selected spring's springs and coordinates, the locks, the countdown, the
// message line and the help card. The buttons and text inputs call the session themselves (EditorScene);
// this component only shows what the session holds, so every way of changing it looks the same.
//
// A text input that has the keyboard keeps its text as typed; the others show the level's values.
#pragma once

#include "content/GameBoard.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace editor {

class EditorSession;

// The panels' parts that change with the session, as the builder made them.
struct EditorUi {
    std::vector<engine::Ref<engine::UiButton>> tools;
    engine::Ref<engine::UiButton> undo;
    engine::Ref<engine::UiButton> redo;
    engine::Ref<engine::UiImage> verdictCard;
    engine::Ref<engine::UiText> verdictText;
    engine::Ref<engine::UiText> verdictDetail;
    engine::Ref<engine::UiText> verdictReason;
    engine::Ref<engine::UiText> winRate;
    engine::Ref<engine::UiText> levelTitle;
    engine::Ref<engine::UiText> fileState;
    engine::Ref<engine::UiText> message;
    engine::Ref<engine::UiText> spawnerTitle;
    // Spring1 .. Spring10, in the order the springs come out.
    std::vector<engine::Ref<engine::UiButton>> springs;
    engine::Ref<engine::UiButton> addSpring;
    engine::Ref<engine::UiButton> removeSpring;
    // In kAllColorOptions order; each holds a "Ring" shown round the colour in hand.
    std::vector<engine::Ref<engine::UiButton>> palette;
    // SpawnerX, SpawnerZ, RestX, RestZ.
    std::array<engine::Ref<engine::UiTextInput>, 4> coordinates;
    std::vector<engine::Ref<engine::UiButton>> locks;
    engine::Ref<engine::UiTextInput> countdown;
    engine::Ref<engine::UiTextInput> sceneCountdown;
    engine::Ref<engine::UiTextInput> tip;
    engine::Ref<engine::GameObject> helpCard;
};

class LevelEditor final : public engine::Component {
public:
    EditorUi ui;
    // The board the level is placed on.
    std::shared_ptr<content::Board> board;

    void start() override;
    void update() override;

private:
    void takeKeys(EditorSession& session);
    bool typing() const;
    void placeLevel(EditorSession& session);
    void clearLevel();
    void show(EditorSession& session);
    void showVerdict(const EditorSession& session);
    void showSpawner(const EditorSession& session);
    void showLevel(const EditorSession& session);

    engine::Ref<engine::GameObject> m_level;
    std::uint64_t m_placedVersion { 0 };
    bool m_wasTyping { false };
};

}
