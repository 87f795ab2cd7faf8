#include "GameplayControls.h"

#include "GameBoard.h"
#include "LooksCatalog.h"
#include "SettingsPanel.h"
#include "PanelLayout.h"
#include "UiBuild.h"

#include "game/ads/AdsSystem.h"
#include "game/economy/ArenaSystem.h"
#include "game/economy/BackGroundSystem.h"
#include "game/meta/GenerateSpecialOffer.h"
#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/level/gameSceneSystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/StatsSystem.h"
#include "game/menus/EnableSystem.h"
#include "game/menus/FindOutSystem.h"
#include "game/menus/SettingsSystem.h"
#include "game/menus/LevelTip.h"
#include "game/menus/TutorialPress.h"
#include "game/menus/TutorialScript.h"
#include "game/menus/minitutorial.h"
#include "game/springs/SamePosition.h"
#include "game/state/StoredKeys.h"

#include "engine/Animation.h"
#include "engine/KeyValueStore.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <string>

namespace content {

namespace {

constexpr glm::vec4 kControl { 0.1f, 0.11f, 0.26f, 0.9f };
constexpr glm::vec4 kDim { 0.03f, 0.03f, 0.08f, 0.72f };
// Weaker than kDim (0.38 against 0.72), because the player has to see and use the board through a
// tutorial card, while a dialog takes over the screen.
constexpr glm::vec4 kTutorialDim { 0.02f, 0.02f, 0.06f, 0.38f };
constexpr glm::vec4 kCard { 0.16f, 0.17f, 0.32f, 1 };
constexpr glm::vec4 kGo { 0.25f, 0.72f, 0.35f, 1 };
constexpr glm::vec4 kStop { 0.85f, 0.3f, 0.3f, 1 };
constexpr glm::vec4 kNeutral { 0.42f, 0.42f, 0.5f, 1 };
constexpr glm::vec4 kVideo { 0.95f, 0.55f, 0.15f, 1 };
constexpr glm::vec4 kGold { 1.0f, 0.8f, 0.2f, 1 };

// The ground around the tray, below its base, far enough out to fill the view's sides and horizon.
constexpr glm::vec3 kGroundCentre { 0, -1.3f, 8 };
// The second value is a depth along z, not a height: buildLooks uses it as the z scale of the
// ground box and hands the same pair to buildScenery. Around the centre above, the ground spans x
// from -22 to 22 and z from -20 to 36.
constexpr glm::vec2 kGroundSize { 44, 56 };

void holdTimerWhileOpen(engine::UiButton& opener, engine::GameObject& panel, TimerSystem* timer)
{
    engine::Ref<engine::GameObject> ref(panel);
    engine::Ref<TimerSystem> held = timer ? engine::Ref<TimerSystem>(*timer) : engine::Ref<TimerSystem> {};
    opener.addListener([ref, held] {
        if (ref)
            ref->setActive(true);
        if (held)
            held->StopTimer(true);
    });
}

void closes(engine::UiButton& button, engine::GameObject& panel, TimerSystem* timer)
{
    engine::Ref<engine::GameObject> ref(panel);
    engine::Ref<TimerSystem> held = timer ? engine::Ref<TimerSystem>(*timer) : engine::Ref<TimerSystem> {};
    button.addListener([ref, held] {
        if (ref)
            ref->setActive(false);
        if (held)
            held->StopTimer(false);
    });
}

// A round control of the top row, under the hearts and the coins.
engine::UiButton& topControl(engine::World& world, engine::GameObject& canvas, const char* name, const char* label, float x)
{
    // Made at the centre with no text, then re-anchored to the middle of the canvas's top edge, so
    // x counts from the centre line and -240 goes down from the top. Home at -470 and Retry at
    // -355 are 115 apart, which leaves 5 units between two buttons 110 wide; keep that in mind
    // when adding or widening one.
    engine::UiButton& button = addButton(world, name, canvas, "", { 0, 0 }, kControl, { 110, 110 });
    auto& rect = *button.gameObject().getComponent<engine::UiRect>();
    rect.setAnchors({ 0.5f, 1 }, { 0.5f, 1 });
    rect.position = { x, -240 };
    // The label is a child of its own, so its box can be held to 106 units inside the 110 of the
    // button. The settings button passes an empty label and draws three bars instead.
    sizedText(world, "Label", button.gameObject(), label, 30, { 0, 0 }, { 106, 60 });
    // Under every panel of the scene (the canvas draws later siblings on top), just above the symbols.
    button.gameObject().transform().setSiblingIndex(1);
    return button;
}

// A level's question: its card with the title and the text; the caller adds the actions.
Panel dialog(engine::World& world, engine::GameObject& canvas, const char* name, std::string_view title, std::string_view text)
{
    Panel panel = buildPanel(world, name, canvas, title);
    bodyText(world, *panel.body, "Text", text, 48, 3);
    return panel;
}

// The pointing hand: a finger above its palm, pulsing, drawn over everything and taking no tap.
engine::GameObject& pointingHand(engine::World& world, engine::GameObject& parent, const char* name, glm::vec2 at)
{
    // The offset counts from the parent's centre; a caller that wants the hand tied to an edge
    // changes the anchors afterwards, as the hint book does.
    auto& hand = uiObject(world, name, parent, { 0.5f, 0.5f }, at, { 160, 220 });
    auto& ring = uiObject(world, "Ring", hand, { 0.5f, 0.5f }, { 0, 95 }, { 120, 120 });
    image(ring, { 1, 1, 1, 0.45f }, engine::UiShape::Circle);
    auto& finger = uiObject(world, "Finger", hand, { 0.5f, 0.5f }, { 0, 40 }, { 46, 130 });
    image(finger, { 1, 0.86f, 0.72f, 1 }).cornerRadius = 23;
    auto& palm = uiObject(world, "Palm", hand, { 0.5f, 0.5f }, { 10, -50 }, { 120, 110 });
    image(palm, { 1, 0.86f, 0.72f, 1 }).cornerRadius = 40;
    auto& cuff = uiObject(world, "Cuff", hand, { 0.5f, 0.5f }, { 10, -108 }, { 110, 26 });
    image(cuff, { 0.3f, 0.5f, 0.95f, 1 }).cornerRadius = 8;
    // Runs once the four parts exist, since it reaches just the images present at that moment.
    // Without it the hand would swallow the very tap it asks for. An image added under the hand
    // later has to clear its own flag.
    for (auto* img : hand.getComponentsInChildren<engine::UiImage>(true))
        img->raycastTarget = false;
    // The scale goes 1, 0.86, 1 at times 0, 0.35 and 0.7. The first and last keys are equal, so
    // the pulse repeats without a jump.
    auto& pulse = hand.addComponent<engine::Animation>();
    pulse.addClip({ "Tap",
        { { "", engine::AnimatedProperty::Scale,
            { { 0.0f, { 1, 1, 1, 0 } }, { 0.35f, { 0.86f, 0.86f, 1, 0 } }, { 0.7f, { 1, 1, 1, 0 } } } } },
        true });
    pulse.setPlayAutomatically(true);
    hand.setActive(false);
    return hand;
}

// A tutorial card: the board dimmed (taps still pass), and a message at the top of the field.
// The card stands under the top controls and above the board's far row, clear of the spawners' counts.
engine::GameObject& tutorialOverlay(engine::World& world, engine::GameObject& canvas, const char* name, std::string_view text)
{
    auto& overlay = world.createObject(name, canvas);
    auto& dim = overlay.addComponent<engine::UiRect>();
    dim.fillParent();
    // Over the banner's band too, which the canvas keeps clear: the whole screen dims.
    dim.position.y = kBannerInset / 2;
    dim.size.y = kBannerInset;
    image(overlay, kTutorialDim, engine::UiShape::Rectangle).raycastTarget = false;
    auto& card = uiObject(world, "Card", overlay, { 0.5f, 0.5f }, { 0, 536 - kBannerInset / 2 }, { 920, 180 });
    image(card, { 1, 1, 1, 0.95f }).raycastTarget = false;
    engine::UiText& message = sizedText(world, "Text", card, text, 48, { 0, 0 }, { 860, 160 });
    message.color = { 0.1f, 0.1f, 0.22f, 1 };
    overlay.setActive(false);
    return overlay;
}

// An empty object in the world rather than on the canvas, for a canvas object to be pinned to.
engine::GameObject& worldPoint(engine::World& world, const char* name, glm::vec3 at)
{
    auto& point = world.createObject(name);
    point.transform().setPosition(at);
    return point;
}

void buildFirstLevelTutorial(engine::World& world, engine::GameObject& canvas)
{
    auto& object = world.createObject("TutorialScript");
    auto& script = object.addComponent<TutorialScript>();
    engine::set(script, &TutorialScript::Tutorial1, tutorialOverlay(world, canvas, "Tutorial1", "Tap a spring to send it to the row below."));
    engine::set(script, &TutorialScript::Tutorial2, tutorialOverlay(world, canvas, "Tutorial2", "Three springs of one colour in the row merge and clear. Clear them all!"));
    engine::set(script, &TutorialScript::Tutorial3, tutorialOverlay(world, canvas, "Tutorial3", "A spring under another cannot move: free the top one first."));

    // The hand points at the first spring of level 1, the one nearest the row; shown once per install.
    auto& press = world.createObject("TutorialPress").addComponent<TutorialPress>();
    auto& hand = pointingHand(world, canvas, "TutorialHand", { 0, 0 });
    auto& pin = hand.addComponent<SamePosition>();
    engine::set(pin, &SamePosition::target, worldPoint(world, "TutorialHandPoint", { 0, 0.6f, -0.8f }));
    engine::set(press, &TutorialPress::hand, hand);
    engine::set(press, &TutorialPress::anim, *hand.getComponent<engine::Animation>());
    // The level as the scene will play it: a fresh install stores level 1 only when its saver wakes.
    if (currentLevel(world.store()) == 1 && world.store().getInt(keys::Tutorial) == 0)
        press.invoke("Check", 0);
}

void buildBoosterTutorials(engine::World& world, engine::GameObject& canvas, minitutorial& tutorial, TimerSystem* timer)
{
    engine::set(tutorial, &minitutorial::timerSystem, timer);
    struct Booster {
        const char* name;
        const char* text;
        float x;
    };
    const Booster boosters[] = {
        { "Punch", "New: the Punch! Tap it, then a spring: every spring of its colour is knocked off the board.", -300 },
        { "Key", "New: the Key! It opens a seventh place in the row.", 0 },
        { "Timer", "New: the Timer! It stops the clock for a while.", 300 },
    };
    using Step = engine::Link<engine::GameObject> minitutorial::*;
    const Step overlays[] = { &minitutorial::MiniTutorial1, &minitutorial::MiniTutorial2, &minitutorial::MiniTutorial3 };
    const Step insides[] = { &minitutorial::MiniTutorial1Inside, &minitutorial::MiniTutorial2Inside, &minitutorial::MiniTutorial3Inside };
    for (int i = 0; i < 3; ++i) {
        const Booster& b = boosters[i];
        engine::set(tutorial, overlays[i], tutorialOverlay(world, canvas, (std::string("MiniTutorial") + b.name).c_str(), b.text));
        // Round the booster's button at the foot of the screen, with the hand on it.
        auto& inside = world.createObject(std::string("MiniTutorial") + b.name + "Inside", canvas);
        auto& rect = inside.addComponent<engine::UiRect>();
        rect.setAnchors({ 0.5f, 0 }, { 0.5f, 0 });
        rect.position = { b.x, 190 };
        rect.size = { 290, 250 };
        auto& ring = uiObject(world, "Ring", inside, { 0.5f, 0.5f }, { 0, 0 }, { 290, 250 });
        image(ring, { kGold.r, kGold.g, kGold.b, 0.5f }).raycastTarget = false;
        auto& hand = pointingHand(world, inside, "Hand", { 80, 20 });
        hand.setActive(true);
        inside.setActive(false);
        engine::set(tutorial, insides[i], inside);
    }
}

// The tip card of a level that brings a new kind of board: over the field's top like the tutorials' cards.
void buildLevelTip(engine::World& world, engine::GameObject& canvas, std::string_view tip)
{
    if (tip.empty())
        return;
    auto& tipObject = world.createObject("LevelTip");
    auto& levelTip = tipObject.addComponent<LevelTip>();
    engine::set(levelTip, &LevelTip::Tip, tutorialOverlay(world, canvas, "LevelTipCard", tip));
}

// Carries two objects from buildHintBook to the EnableSystem set up later in the same build. The
// pointers own nothing and are not meant to be kept; "tutorial" is the pointing hand, with the
// note as its child.
struct HintBook {
    engine::GameObject* button;
    engine::GameObject* tutorial;
};

HintBook buildHintBook(engine::World& world, engine::GameObject& canvas, AdsSystem* ads, TimerSystem* timer)
{
    auto& object = world.createObject("FindOutSystem");
    auto& book = object.addComponent<FindOutSystem>();
    // Where the spawners put their next-colour markers: on the canvas, under the book's panel.
    world.createObject("FindOutColors", canvas).addComponent<engine::UiRect>().fillParent();
    engine::set(book, &FindOutSystem::timerSystem, timer);
    engine::UiButton& open = topControl(world, canvas, "HintBookButton", "Hints", 350);
    open.bind(book, "OpenBook");
    Panel panel = dialog(world, canvas, "FindOutPanel", "Hint book", "See which colour every spring spawner brings next, for the rest of the level.");
    engine::UiButton& watch = primaryAction(world, *panel.actions, "HintBookVideo", "Show me", kVideo);
    videoTag(world, watch);
    engine::Ref<AdsSystem> ref = ads ? engine::Ref<AdsSystem>(*ads) : engine::Ref<AdsSystem> {};
    watch.addListener([ref] {
        if (!ref)
            return;
        ref->SetID("TurnOnMirelBook");
        ref->StartAdWatch();
    });
    wayOut(world, *panel.actions, "CloseHintBook", "Not now").bind(book, "CloseBook");
    engine::set(book, &FindOutSystem::FindOutPanel, *panel.backdrop);
    engine::set(book, &FindOutSystem::FindOutButton, open.gameObject());
    if (ads)
        engine::set(*ads, &AdsSystem::findOutSystem, book);
    open.gameObject().setActive(false);

    // Introduced once, the first time the book shows: the hand on the book, gone at the next press.
    auto& intro = world.createObject("HintBookIntro", canvas);
    intro.addComponent<engine::UiRect>().fillParent();
    auto& press = intro.addComponent<TutorialPress>();
    auto& hand = pointingHand(world, canvas, "HintBookHand", { 0, 0 });
    auto& handRect = *hand.getComponent<engine::UiRect>();
    handRect.setAnchors({ 0.5f, 1 }, { 0.5f, 1 });
    handRect.position = { 330, -400 };
    // Left of the hand, in the right half of the band over the board: the unlock notices hold the left half.
    auto& note = uiObject(world, "HintBookNote", hand, { 0.5f, 0.5f }, { -225, -40 }, { 340, 110 });
    image(note, { 1, 1, 1, 0.95f }).raycastTarget = false;
    sizedText(world, "Text", note, "New: the hint book!", 38, { 0, 0 }, { 320, 100 }).color = { 0.1f, 0.1f, 0.22f, 1 };
    engine::set(press, &TutorialPress::hand, hand);
    return { &open.gameObject(), &hand };
}

BackGroundSystem& buildLooks(engine::World& world, const Board& board)
{
    int inUse = world.store().getInt(keys::BackGroundSkin);
    if (inUse < 0 || inUse >= kBackgroundCount)
        inUse = 0;
    auto& ground = world.createObject("ArenaBackdrop");
    ground.transform().setPosition(kGroundCentre);
    auto& surface = world.createObject("Ground", ground);
    surface.transform().setLocalScale({ kGroundSize.x, 0.05f, kGroundSize.y });
    auto& back = ground.addComponent<BackGroundSystem>();
    engine::set(back, &BackGroundSystem::bc, surface.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), backgroundMaterials()[0]));
    engine::set(back, &BackGroundSystem::skins, { backgroundMaterials().begin(), backgroundMaterials().end() });
    // Only the scenery in use is built; one granted during the level (an offer) is built when it is painted.
    auto makeDecoration = [](engine::GameObject& root, int index) -> engine::GameObject& {
        auto& scenery = buildScenery(root.world(), root, index, kGroundSize);
        scenery.transform().setLocalPosition({ 0, 0.03f, 0 });
        return scenery;
    };
    engine::set(back, &BackGroundSystem::makeDecoration, makeDecoration);
    std::vector<engine::Ref<engine::GameObject>> decorations(static_cast<std::size_t>(kBackgroundCount));
    decorations[static_cast<std::size_t>(inUse)] = makeDecoration(ground, inUse);
    engine::set(back, &BackGroundSystem::decorations, std::move(decorations));

    // Hard levels wear a red rim, levels from 36 a golden one.
    auto& arenaObject = world.createObject("ArenaSystem");
    auto& arena = arenaObject.addComponent<ArenaSystem>();
    auto rimOverlay = [&](const char* name, glm::vec4 colour) -> engine::GameObject& {
        auto& root = world.createObject(name, *board.arena);
        auto material = engine::makeMaterial(name, colour);
        const float y = 0.02f;
        const glm::vec3 pieces[4][2] = { { { -6.25f, y, 2 }, { 0.5f, 0.06f, 18.9f } }, { { 6.25f, y, 2 }, { 0.5f, 0.06f, 18.9f } },
            { { 0, y, 11.25f }, { 13, 0.06f, 0.5f } }, { { 0, y, -7.25f }, { 13, 0.06f, 0.5f } } };
        for (const auto& p : pieces) {
            auto& piece = world.createObject("Band", root);
            piece.transform().setLocalPosition(p[0]);
            piece.transform().setLocalScale(p[1]);
            piece.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), material);
        }
        root.setActive(false);
        return root;
    };
    engine::set(arena, &ArenaSystem::SimpleArena, world.createObject("SimpleArena", *board.arena));
    arena.SimpleArena->setActive(false);
    engine::set(arena, &ArenaSystem::HardLevelArena, rimOverlay("HardLevelArena", { 0.9f, 0.22f, 0.25f, 1 }));
    engine::set(arena, &ArenaSystem::HarderArenaAfter35Lvl, rimOverlay("HarderArena", { 0.95f, 0.72f, 0.2f, 1 }));
    if (board.canvas) {
        auto& badge = uiObject(world, "HardLevelBadge", *board.canvas, { 0.5f, 1 }, { 0, -318 }, { 260, 56 });
        image(badge, { 0.88f, 0.18f, 0.22f, 1 }).raycastTarget = false;
        sizedText(world, "Label", badge, "HARD LEVEL", 36, { 0, 0 }, { 250, 52 });
        badge.setActive(false);
        engine::add(arena, &ArenaSystem::HardLevelThings, badge);
    }
    return back;
}

// Leaving asks first (the heart it costs) through the level's HeartSystem and its "Surender" panel, unless
// hearts are infinite. The clock waits while the panel is open.
engine::UiButton& buildHomeControl(engine::World& world, engine::GameObject& canvas, HeartSystem* hearts, TimerSystem* timer)
{
    engine::UiButton& home = topControl(world, canvas, "HomeButton", "Home", -470);
    if (hearts) {
        home.bind(*hearts, "SurenderObj");
        if (hearts->Surender) {
            if (engine::Transform* stay = hearts->Surender->transform().find("Card/Actions/StayButton")) {
                if (auto* stayButton = stay->gameObject().getComponent<engine::UiButton>())
                    closes(*stayButton, *hearts->Surender, timer);
            }
        }
    }
    if (timer) {
        engine::Ref<TimerSystem> held(*timer);
        home.addListener([held] {
            if (held)
                held->StopTimer(true);
        });
    }
    return home;
}

// A restart asks first: it costs a heart.
engine::UiButton& buildRestartControl(engine::World& world, engine::GameObject& canvas, StatsSystem* stats, TimerSystem* timer)
{
    // Playing on is the safe choice and the primary; the restart, which costs a heart, is the quiet one.
    Panel restartPanel = dialog(world, canvas, "RestartDialog", "Restart the level?", "A new try costs a heart.");
    closes(primaryAction(world, *restartPanel.actions, "KeepPlayingRestart", "Keep playing"), *restartPanel.backdrop, timer);
    engine::UiButton& confirmRestart = wayOut(world, *restartPanel.actions, "RestartConfirm", "Restart");
    if (stats)
        confirmRestart.bind(*stats, "ReplayInGame");
    engine::UiButton& restart = topControl(world, canvas, "RestartButton", "Retry", -355);
    holdTimerWhileOpen(restart, *restartPanel.backdrop, timer);
    return restart;
}

engine::UiButton& buildSettingsControl(engine::World& world, engine::GameObject& canvas, const SettingsPanel& settings, TimerSystem* timer)
{
    engine::UiButton& settingsButton = topControl(world, canvas, "SettingsButton", "", 470);
    for (int i = 0; i < 3; ++i) {
        auto& bar = uiObject(world, "Bar", settingsButton.gameObject(), { 0.5f, 0.5f }, { 0, 22.0f - 22.0f * static_cast<float>(i) }, { 56, 11 });
        image(bar, { 1, 1, 1, 1 }).raycastTarget = false;
    }
    holdTimerWhileOpen(settingsButton, *settings.panel, timer);
    closes(*settings.panel->transform().find("Card/Actions/CloseSettings")->gameObject().getComponent<engine::UiButton>(), *settings.panel, timer);
    return settingsButton;
}

struct TopControls {
    engine::UiButton* home;
    engine::UiButton* restart;
    engine::UiButton* settings;
    HintBook book;
};

// The gates open the top row's controls from level 6 and the hint book from level 10; hidden until then.
void buildControlGates(engine::World& world, const TopControls& top, SuperPowers* superPowers)
{
    auto& gates = world.createObject("EnableSystem").addComponent<EnableSystem>();
    engine::set(gates, &EnableSystem::isMainMenu, false);
    engine::set(gates, &EnableSystem::SettingsG, top.settings->gameObject());
    engine::set(gates, &EnableSystem::Restart, top.restart->gameObject());
    engine::set(gates, &EnableSystem::ButtonHome, top.home->gameObject());
    engine::set(gates, &EnableSystem::MirelBook, *top.book.button);
    engine::set(gates, &EnableSystem::MirelBook_Tutorial, *top.book.tutorial);
    if (superPowers && superPowers->PlusOnAD_Button)
        engine::set(gates, &EnableSystem::ButtonAddPlusOne, superPowers->PlusOnAD_Button);
    for (auto* gated : { &top.settings->gameObject(), &top.restart->gameObject(), &top.home->gameObject() })
        gated->setActive(false);
    if (gates.ButtonAddPlusOne)
        gates.ButtonAddPlusOne->setActive(false);
}

}

void buildGameplayControls(engine::World& world, const GameplayControlLinks& links)
{
    engine::GameObject& canvas = *links.canvas;
    TimerSystem* timer = links.board->timer.get();
    BackGroundSystem& ground = buildLooks(world, *links.board);
    if (GenerateSpecialOffer* offer = links.offer)
        engine::set(*offer, &GenerateSpecialOffer::bcSystem, ground);
    // The springs' colour symbols, under every other control and panel of the canvas.
    auto& symbols = world.createObject("ColorSymbols", canvas);
    symbols.addComponent<engine::UiRect>().fillParent();
    symbols.transform().setSiblingIndex(0);

    TopControls top {};
    top.home = &buildHomeControl(world, canvas, links.hearts, timer);
    top.restart = &buildRestartControl(world, canvas, links.stats, timer);
    SettingsPanel settings = buildSettingsPanel(world, canvas);
    top.settings = &buildSettingsControl(world, canvas, settings, timer);
    top.book = buildHintBook(world, canvas, links.ads, timer);
    buildFirstLevelTutorial(world, canvas);
    if (links.boosterTutorial)
        buildBoosterTutorials(world, canvas, *links.boosterTutorial, timer);
    buildLevelTip(world, canvas, links.levelTip);
    buildControlGates(world, top, links.superPowers);
    buildExitDialog(world, canvas, timer);
    wireSceneSound(world, *settings.settings);
}

}
