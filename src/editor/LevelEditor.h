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
#include "engine/Links.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace editor {

class EditorSession;

class LevelEditor final : public engine::Component {
public:
    // The panels' parts that change with the session, as the builder made them.
    // The tools in kTools order, the actions that may be out of reach.
    engine::LinkList<engine::UiButton> tools;
    engine::Link<engine::UiButton> undoButton;
    engine::Link<engine::UiButton> redoButton;
    engine::Link<engine::UiImage> verdictCard;
    engine::Link<engine::UiText> verdictText;
    engine::Link<engine::UiText> verdictDetail;
    engine::Link<engine::UiText> verdictReason;
    engine::Link<engine::UiText> winRate;
    engine::Link<engine::UiText> levelTitle;
    engine::Link<engine::UiText> fileState;
    engine::Link<engine::UiText> message;
    engine::Link<engine::UiText> spawnerTitle;
    // Spring1 .. Spring10, in the order the springs come out.
    engine::LinkList<engine::UiButton> springs;
    engine::Link<engine::UiButton> addSpringButton;
    engine::Link<engine::UiButton> removeSpringButton;
    // In kAllColorOptions order; each holds a "Ring" shown under the colour in hand.
    engine::LinkList<engine::UiButton> palette;
    // SpawnerX, SpawnerZ, RestX, RestZ.
    engine::LinkList<engine::UiTextInput> coordinates;
    engine::LinkList<engine::UiButton> locks;
    engine::Link<engine::UiTextInput> countdown;
    engine::Link<engine::UiTextInput> sceneCountdown;
    engine::Link<engine::UiTextInput> tip;
    engine::Link<engine::GameObject> helpCard;
    // The board the level is placed on.
    engine::Setting<std::shared_ptr<content::Board>> board;

    static auto links()
    {
        using T = LevelEditor;
        return engine::links(engine::required("tools", &T::tools), engine::required("undoButton", &T::undoButton),
            engine::required("redoButton", &T::redoButton), engine::required("verdictCard", &T::verdictCard),
            engine::required("verdictText", &T::verdictText), engine::required("verdictDetail", &T::verdictDetail),
            engine::required("verdictReason", &T::verdictReason), engine::required("winRate", &T::winRate),
            engine::required("levelTitle", &T::levelTitle), engine::required("fileState", &T::fileState),
            engine::required("message", &T::message), engine::required("spawnerTitle", &T::spawnerTitle),
            engine::required("springs", &T::springs), engine::required("addSpringButton", &T::addSpringButton),
            engine::required("removeSpringButton", &T::removeSpringButton), engine::required("palette", &T::palette),
            engine::required("coordinates", &T::coordinates), engine::required("locks", &T::locks),
            engine::required("countdown", &T::countdown), engine::required("sceneCountdown", &T::sceneCountdown),
            engine::required("tip", &T::tip), engine::required("helpCard", &T::helpCard), engine::requiredSetting("board", &T::board));
    }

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
