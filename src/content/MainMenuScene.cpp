/*
 * Builds the main menu: the saver and balances, the camera and backdrop, a canvas with its top
 * bar, pages and tab bar, then the pop-ups over them. The build steps make objects in the world
 * and hand pointers to them on in small structs, so later steps can link them without searching by
 * name. Features that the level opens are built hidden and given to EnableSystem. Order matters
 * twice: components wake in the order they are created, and canvas children made later draw over
 * earlier ones. The scene's links are checked last, and that check gives the builder's result.
 */
#include "MainMenuScene.h"

#include "GameScenes.h"
#include "HeartsContent.h"
#include "LooksCatalog.h"
#include "MetaContent.h"
#include "SceneLinks.h"
#include "SettingsPanel.h"
#include "ShopContent.h"
#include "AdsContent.h"
#include "DebugPanel.h"
#include "UiBuild.h"

#include "game/ads/IntersitialAdController.h"
#include "game/economy/BackGroundSystem.h"
#include "game/economy/CollectThingsSystem.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/ShopSysten.h"
#include "game/economy/TicketSystem.h"
#include "game/lives/BuySystem.h"
#include "game/lives/FreeHeartTimer.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartTimer.h"
#include "game/lives/HeartSystem.h"
#include "game/menus/BottomSystem.h"
#include "game/menus/EnableSystem.h"
#include "game/menus/LevelSystem.h"
#include "game/menus/ModeSystem.h"
#include "game/menus/SceneManage.h"
#include "game/menus/SettingsSystem.h"
#include "game/menus/hardLevelSystem.h"
#include "game/state/PlayerPrefsSaver.h"

#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <string>

namespace content {

namespace {

constexpr glm::vec4 kGold { 1.0f, 0.8f, 0.2f, 1 };
constexpr glm::vec4 kNode { 0.96f, 0.96f, 1.0f, 1 };
constexpr glm::vec4 kNodeText { 0.12f, 0.12f, 0.25f, 1 };
constexpr glm::vec4 kPath { 1, 1, 1, 0.55f };
constexpr glm::vec4 kMapVeil { 0.07f, 0.06f, 0.18f, 0.35f };
constexpr glm::vec4 kHard { 0.88f, 0.18f, 0.22f, 1 };
constexpr glm::vec4 kTab { 0.1f, 0.11f, 0.24f, 0.96f };
constexpr glm::vec4 kTabOpen { 0.3f, 0.5f, 0.95f, 1 };
constexpr glm::vec4 kSide { 0.55f, 0.3f, 0.85f, 1 };
constexpr glm::vec4 kRace { 0.95f, 0.45f, 0.2f, 1 };

// The backdrop fills the camera's view at this distance (166 reference pixels per unit).
constexpr float kBackdropDistance = 12;
// Width and length of the floor before it is turned; the length becomes the vertical side. At 12
// units a 60 degree field of view spans 2 * 12 * tan 30, about 13.9 units, so the length of 15
// leaves a margin. A change of distance or field of view needs this worked out again.
constexpr glm::vec2 kBackdropSize { 9, 15 };

// Returns the object it was given, so a finished object can be hidden and passed on in one
// expression.
engine::GameObject& hidden(engine::GameObject& object)
{
    object.setActive(false);
    return object;
}

void ensureInterstitialGate(engine::World& world)
{
    // The same name is used for the search and for the new object, which is what makes a repeated
    // call leave the existing controller in place. Changing one name alone would add another
    // controller on each call.
    if (!world.find("IntersitialAdController"))
        world.createObject("IntersitialAdController").addComponent<IntersitialAdController>();
}

void buildCamera(engine::World& world)
{
    auto& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().setFieldOfView(60);
    // The backdrop's depth is worked out from this -10, so the two have to move together.
    camera.transform().setPosition({ 0, 0, -10 });
}

// The background in use, standing behind everything: a floor turned to face the camera, with its scenery. It
// follows the shop's choice while the menu runs.
void buildBackdrop(engine::World& world, ShopSysten& shop)
{
    auto& root = world.createObject("MenuBackdrop");
    // The camera stands at z = -10, so the distance becomes the world position 12 - 10 = 2.
    root.transform().setPosition({ 0, 0, kBackdropDistance - 10 });
    // A turn of -90 degrees about x points the floor's upper side along -z, towards the camera,
    // and stands its length upright.
    root.transform().setLocalRotation(engine::eulerDegrees(-90, 0, 0));
    // The box is a child beside the sceneries, not their parent, so its flattening scale does not
    // reach them.
    auto& surface = world.createObject("Backdrop", root);
    surface.transform().setLocalScale({ kBackdropSize.x, 0.02f, kBackdropSize.y });
    auto& renderer = surface.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), backgroundMaterials()[0]);
    auto& back = root.addComponent<BackGroundSystem>();
    engine::set(back, &BackGroundSystem::bc, renderer);
    // Materials and decorations are matched by position: both lists follow the catalog's order, so
    // index i means the same background in each. Adding or skipping an entry in one list alone
    // would pair a floor with another background's scenery.
    engine::set(back, &BackGroundSystem::skins, { backgroundMaterials().begin(), backgroundMaterials().end() });
    for (int i = 0; i < kBackgroundCount; ++i) {
        auto& scenery = buildScenery(world, root, i, kBackdropSize);
        // The box is 0.02 thick, so its surface lies 0.01 above the root's origin; 0.011 lifts the
        // scenery just clear of it, which keeps the two from flickering through each other.
        scenery.transform().setLocalPosition({ 0, 0.011f, 0 });
        engine::add(back, &BackGroundSystem::decorations, scenery);
    }
    engine::set(back, &BackGroundSystem::shop, shop);
}

// Makes a box hung from the top centre of the canvas, so a negative y in `at` goes down from the
// top edge. The icon is anchored to the box's left edge and keeps its place there whatever the
// width; the caller adds the number to its right.
engine::GameObject& counterBox(engine::World& world, engine::GameObject& canvas, const char* name, glm::vec2 at, float width,
    const char* sprite, glm::vec4 tint)
{
    auto& box = uiObject(world, name, canvas, { 0.5f, 1 }, at, { width, 110 });
    image(box, kTopBarBox);
    auto& icon = uiObject(world, "Icon", box, { 0, 0.5f }, { 60, 0 }, { 80, 80 });
    image(icon, tint, engine::UiShape::Sprite).sprite = sprite;
    return box;
}

// Pointers to objects that live in the world; the struct only carries them to the later steps.
struct TopBar {
    HeartSystem* hearts;
    engine::GameObject* settings;
};

TopBar buildTopBar(engine::World& world, engine::GameObject& canvas, MoneySystem& money, TicketSystem& tickets, SceneManage& scene)
{
    HeartSystem& hearts = buildMenuHearts(world, canvas, money, &scene);
    // Positions are centres: this box covers x from -190 to 110, the tickets 140 to 360 and the
    // settings button 410 to 520. Widening one of them uses up the gap of 30 or 50 beside it.
    auto& coins = counterBox(world, canvas, "CoinsBox", { -40, -110 }, 300, "coin", { 1.0f, 0.82f, 0.25f, 1 });
    engine::set(money, &MoneySystem::money_Text, sizedText(world, "Coins", coins, "0", 56, { 45, 0 }, { 190, 90 }));
    // The tickets, each of which stands in for a video: the ticket sign, not a star that would read as a score.
    auto& ticketBox = counterBox(world, canvas, "TicketsBox", { 250, -110 }, 220, "ticket", { 0.55f, 0.85f, 1.0f, 1 });
    engine::set(tickets, &TicketSystem::tickets_text, sizedText(world, "Tickets", ticketBox, "0", 56, { 40, 0 }, { 120, 90 }));
    engine::UiButton& settings = addButton(world, "SettingsButton", canvas, "", { 0, 0 }, { 0.3f, 0.5f, 0.95f, 1 }, { 110, 110 });
    auto& rect = *settings.gameObject().getComponent<engine::UiRect>();
    // The button is moved from the placing it was made with to the top edge, so that it stays
    // level with the two counters on screens of other heights. The position set next counts from
    // this new anchor.
    rect.setAnchors({ 0.5f, 1 }, { 0.5f, 1 });
    rect.position = { 465, -110 };
    // Three bars: the menu sign every player knows for settings.
    for (int i = 0; i < 3; ++i) {
        auto& bar = uiObject(world, "Bar", settings.gameObject(), { 0.5f, 0.5f }, { 0, 24.0f - 24.0f * static_cast<float>(i) }, { 62, 12 });
        image(bar, { 1, 1, 1, 1 }).raycastTarget = false;
    }
    return { &hearts, &hidden(settings.gameObject()) };
}

// Ten levels from the current one on a winding path: the first row left to right, the second back again.
void buildLevelMap(engine::World& world, engine::GameObject& page)
{
    auto& map = world.createObject("LevelMap", page);
    auto& levels = map.addComponent<LevelSystem>();
    using Label = engine::Link<engine::UiText> LevelSystem::*;
    // Member pointers in map order, so the loop below can link number i to its own text field. The
    // order must stay that of the nodes.
    const Label labels[] = { &LevelSystem::text1, &LevelSystem::text2, &LevelSystem::text3, &LevelSystem::text4, &LevelSystem::text5,
        &LevelSystem::text6, &LevelSystem::text7, &LevelSystem::text8, &LevelSystem::text9, &LevelSystem::text10 };
    auto node = [](int i) {
        // The column runs backwards in the second row: node 4 is at (380, 490), node 5 right below
        // it at (380, 285), and node 9 ends at (-380, 285). Neighbours in number are therefore
        // neighbours on the map.
        int row = i / 5;
        int col = row == 0 ? i % 5 : 4 - i % 5;
        return glm::vec2 { -380 + 190.0f * static_cast<float>(col), 490 - 205.0f * static_cast<float>(row) };
    };
    // Nine pieces join ten nodes. They are made before the nodes so that the circles cover their
    // ends.
    for (int i = 0; i + 1 < 10; ++i) {
        glm::vec2 a = node(i);
        glm::vec2 b = node(i + 1);
        // Comparing the floats exactly works here because nodes of one row get their y from the
        // same calculation. Only the step from node 4 to node 5 changes rows and takes the upright
        // piece, 205 long like the row spacing.
        glm::vec2 size = a.y == b.y ? glm::vec2(190, 16) : glm::vec2(16, 205);
        auto& path = uiObject(world, "Path", map, { 0.5f, 0.5f }, (a + b) * 0.5f, size);
        image(path, kPath).raycastTarget = false;
    }
    auto& hardLevels = map.addComponent<hardLevelSystem>();
    engine::set(hardLevels, &hardLevelSystem::levelSystem, levels);
    for (int i = 0; i < 10; ++i) {
        // The node's place is its transform, so the hard badges can stand where the node's label's parent is.
        auto& n = uiObject(world, ("Level" + std::to_string(i + 1)).c_str(), map, { 0.5f, 0.5f }, { 0, 0 }, glm::vec2(i == 0 ? 150.0f : 124.0f));
        n.transform().setLocalPosition({ node(i), 0 });
        image(n, i == 0 ? kGold : kNode, engine::UiShape::Circle).raycastTarget = false;
        engine::UiText& number = sizedText(world, "Number", n, "", i == 0 ? 58.0f : 48.0f, { 0, 0 }, { 140, 70 });
        number.color = kNodeText;
        engine::set(levels, labels[i], number);
        // The same texts go to the hard-level component in map order, so both components count the
        // nodes alike.
        engine::add(hardLevels, &hardLevelSystem::texts, number);
    }
    // The road ahead lies under a veil, so the level to play now stands out; a hard level lifts it and the
    // whole map shows in full colour with its red badges.
    auto& blur = uiObject(world, "MainBlur", map, { 0.5f, 0.5f }, { 0, 396 }, { 940, 364 });
    image(blur, kMapVeil).raycastTarget = false;
    engine::set(hardLevels, &hardLevelSystem::MainBlur, blur);
    // The current level's node was made before the veil and would lie under it; as the last
    // sibling it draws above. The badge layer is created after this and so still comes out on top.
    if (engine::Transform* current = map.transform().find("Level1"))
        current->setAsLastSibling();
    auto& badges = world.createObject("RedHardLevelsplace", map);
    badges.addComponent<engine::UiRect>().fillParent();
    // The badge is given as a name and a function that fills a new object, not as a finished
    // object. The function captures nothing and takes the world from the badge itself, so it can
    // run after this builder has returned.
    engine::set(hardLevels, &hardLevelSystem::HardLevelObj, { "HardBadge", [](engine::GameObject& badge) {
        engine::World& w = badge.world();
        auto& rect = badge.addComponent<engine::UiRect>();
        rect.position = { 0, 82 };
        rect.size = { 130, 46 };
        image(badge, kHard).raycastTarget = false;
        sizedText(w, "Label", badge, "HARD", 32, { 0, 0 }, { 130, 44 });
    } });
}

void buildModeChoice(engine::World& world, engine::GameObject& container)
{
    auto& modes = container.addComponent<ModeSystem>();
    const char* names[] = { "normal", "pro", "expert" };
    const char* labels[] = { "Normal", "Pro", "Expert" };
    // Names, labels, marks and colours share the index i, so a mode has to keep the same place in
    // all four lists.
    engine::Link<engine::GameObject> ModeSystem::*marks[] = { &ModeSystem::mode1, &ModeSystem::mode2, &ModeSystem::mode3 };
    for (int i = 0; i < 3; ++i) {
        float x = -300.0f + 300.0f * static_cast<float>(i);
        engine::UiButton& button = addButton(world, (std::string("Mode") + labels[i]).c_str(), container, labels[i], { x, 0 },
            palette::kModeColors[i], { 270, 100 }, 46);
        // The binding is a method name and its argument separated by a space. The argument is the
        // lower-case name, not the label, so the wording on the button can change without touching
        // it.
        button.bind(modes, std::string("SelectMode ") + names[i]);
        // The mark is a bar 8 below the button: the button ends at -50 and the bar runs from -58
        // to -70.
        auto& mark = uiObject(world, "Chosen", button.gameObject(), { 0.5f, 0.5f }, { 0, -64 }, { 200, 12 });
        image(mark, { 1, 1, 1, 1 }).raycastTarget = false;
        engine::set(modes, marks[i], mark);
    }
}

// The button's own text stays empty and a separate label is laid over it, with a box tall enough
// for two lines such as "Daily\ngift".
engine::UiButton& sideButton(engine::World& world, engine::GameObject& page, const char* name, const char* text, glm::vec2 at, glm::vec4 color)
{
    engine::UiButton& button = addButton(world, name, page, "", at, color, { 190, 150 });
    sizedText(world, "Label", button.gameObject(), text, 40, { 0, 0 }, { 180, 120 });
    return button;
}

struct PlayPage {
    engine::GameObject* page;
    engine::GameObject* ladder;
    engine::GameObject* modes;
    engine::GameObject* dailyArea;
    engine::GameObject* dailyButton;
    engine::GameObject* raceButton;
};

// Builds the page from its title down to the side buttons. The ladder, mode choice, daily gift and
// race button are left hidden and returned, so that buildMenuGates can hand them to EnableSystem.
PlayPage buildPlayPage(engine::World& world, engine::GameObject& canvas, MoneySystem& money, HeartSystem& hearts)
{
    auto& page = world.createObject("PlayPage", canvas);
    page.addComponent<engine::UiRect>().fillParent();
    auto& title = sizedText(world, "Title", page, "Coilix", 128, { 0, 640 }, { 900, 170 });
    title.color = { 1, 1, 1, 1 };
    buildLevelMap(world, page);

    CollectThingsSystem& ladder = buildEnergyLadder(world, page, money);
    ladder.gameObject().getComponent<engine::UiRect>()->position = { 0, 25 };
    auto& ladderBack = world.createObject("LadderBack", ladder.gameObject());
    ladderBack.addComponent<engine::UiRect>().fillParent(-6);
    image(ladderBack, kTopBarBox).raycastTarget = false;
    // The backing draws first, under the bar and its texts.
    ladderBack.transform().setSiblingIndex(0);
    hidden(ladder.gameObject());

    engine::UiButton& play = addButton(world, "PlayButton", page, "Play", { 0, -268 }, kButtonGreen, { 620, 170 }, 72);
    // Into play through the hearts, which save both savers first (the shop's choice in use among it).
    play.bind(hearts, "StartGame");

    auto& modes = uiObject(world, "ModeChoice", page, { 0.5f, 0.5f }, { 0, -450 }, { 900, 120 });
    buildModeChoice(world, modes);
    hidden(modes);

    auto& daily = uiObject(world, "DailyRewardArea", page, { 0.5f, 0.5f }, { -400, -620 }, { 200, 160 });
    engine::UiButton& dailyButton = sideButton(world, daily, "DailyRewardButton", "Daily\ngift", { 0, 0 }, kSide);
    // The button and the area around it are hidden separately because EnableSystem gets a link to
    // each. The button is seen only once both are active.
    hidden(dailyButton.gameObject());
    hidden(daily);
    engine::UiButton& race = sideButton(world, page, "RaceButton", "Race", { 400, -620 }, kRace);
    hidden(race.gameObject());
    return { &page, &ladder.gameObject(), &modes, &daily, &dailyButton.gameObject(), &race.gameObject() };
}

struct Tab {
    engine::GameObject* plain;
    engine::GameObject* opened;
};

// Makes two buttons for one tab, a plain one and a larger one for the open page, both bound to the
// same command. `name` is the command's argument, while `label` is just the text shown. The open
// one is 178 high and raised by 14, so its lower edge, 14 - 89 = -75, meets that of the plain one.
Tab buildTab(engine::World& world, engine::GameObject& bar, BottomSystem& bottom, const char* name, const char* label, float x)
{
    engine::UiButton& plain = addButton(world, (std::string(name) + "Tab").c_str(), bar, label, { x, 0 }, kTab, { 350, 150 }, 52);
    plain.bind(bottom, std::string("OpenButton ") + name);
    engine::UiButton& opened = addButton(world, (std::string("Opened") + name + "Tab").c_str(), bar, label, { x, 14 }, kTabOpen,
        { 350, 178 }, 60);
    opened.bind(bottom, std::string("OpenButton ") + name);
    hidden(opened.gameObject());
    return { &plain.gameObject(), &opened.gameObject() };
}

void buildBottomBar(engine::World& world, engine::GameObject& canvas, engine::GameObject& playPage, engine::GameObject& shopPage,
    engine::GameObject& skinsPage)
{
    auto& bar = uiObject(world, "BottomBar", canvas, { 0.5f, 0 }, { 0, 90 }, { 1080, 180 });
    image(bar, { 0.06f, 0.07f, 0.16f, 0.92f }, engine::UiShape::Rectangle);
    auto& bottom = bar.addComponent<BottomSystem>();
    Tab shop = buildTab(world, bar, bottom, "Shop", "Shop", -355);
    Tab play = buildTab(world, bar, bottom, "Play", "Play", 0);
    Tab skins = buildTab(world, bar, bottom, "Skins", "Skins", 355);
    engine::set(bottom, &BottomSystem::ShopButton, *shop.plain);
    engine::set(bottom, &BottomSystem::OpenedShopButton, *shop.opened);
    engine::set(bottom, &BottomSystem::PlayButton, *play.plain);
    engine::set(bottom, &BottomSystem::OpenedPlayButton, *play.opened);
    engine::set(bottom, &BottomSystem::SkinsButton, *skins.plain);
    engine::set(bottom, &BottomSystem::OpenedSkinsButton, *skins.opened);
    engine::set(bottom, &BottomSystem::ShopPage, shopPage);
    engine::set(bottom, &BottomSystem::PlayPage, playPage);
    engine::set(bottom, &BottomSystem::SkinsPage, skinsPage);
    // The menu opens on play.
    hidden(*play.plain);
    // buildTab hides the open form of each tab, so the one for play has to be switched on again
    // here.
    play.opened->setActive(true);
}

// The balances, the menu saver (it loads them before anything reads them), the shop and the scene changer.
struct MenuState {
    PlayerPrefsSaver* saver;
    MoneySystem* money;
    TicketSystem* tickets;
    ShopSysten* shop;
    SceneManage* scenes;
};

MenuState buildMenuState(engine::World& world)
{
    ensureInterstitialGate(world);
    MenuState state {};
    // The saver is created ahead of the balances so that it also wakes ahead of them. Its links
    // can wait until the balances exist, since the scene is still being built.
    state.saver = &world.createObject("PlayerPrefsSaver").addComponent<PlayerPrefsSaver>();
    state.money = &world.createObject("MoneySystem").addComponent<MoneySystem>();
    state.tickets = &world.createObject("TicketSystem").addComponent<TicketSystem>();
    state.shop = &world.createObject("ShopSysten").addComponent<ShopSysten>();
    engine::set(*state.saver, &PlayerPrefsSaver::moneySystem, *state.money);
    engine::set(*state.saver, &PlayerPrefsSaver::ticketSystem, *state.tickets);
    engine::set(*state.saver, &PlayerPrefsSaver::shopSysten, *state.shop);
    state.scenes = &world.createObject("SceneManage").addComponent<SceneManage>();
    engine::set(*state.scenes, &SceneManage::playerPrefsSaver, *state.saver);
    return state;
}

// The features the level opens, each with the pop-up that announces it; the menu has no restart and no hint
// book. The race starts through the race board's `startRace`, which the meta step gives.
EnableSystem& buildMenuGates(engine::World& world, engine::GameObject& canvas, const TopBar& top, const PlayPage& play)
{
    auto& gates = world.createObject("EnableSystem").addComponent<EnableSystem>();
    engine::set(gates, &EnableSystem::isMainMenu, true);
    engine::set(gates, &EnableSystem::SettingsG, *top.settings);
    engine::set(gates, &EnableSystem::DailyReward, *play.dailyArea);
    engine::set(gates, &EnableSystem::ButtonDailyReward, *play.dailyButton);
    engine::set(gates, &EnableSystem::ButtonToEvent1, *play.raceButton);
    engine::set(gates, &EnableSystem::Event2, *play.ladder);
    engine::set(gates, &EnableSystem::ModeTutorialButton, *play.modes);
    // The link names are not parallel: Event1 takes the race's pop-up, whereas Event2 takes the
    // energy ladder itself and Event2Message its pop-up.
    engine::set(gates, &EnableSystem::Event1,
        buildPopup(world, canvas, "RaceIntro", "A race has started!",
            "Beat two other racers through 15 levels to win a prize. The race button shows the board."));
    engine::set(gates, &EnableSystem::Event2Message,
        buildPopup(world, canvas, "EnergyNews", "Energy event",
            "Every tap on a spring now gathers energy. Fill the bar for boosters and coins!"));
    engine::set(gates, &EnableSystem::ModeTutorialText,
        buildPopup(world, canvas, "ModeIntro", "Choose your mode",
            "Pro and Expert give less time and bigger rewards. Pick one under the play button."));
    return gates;
}

}

engine::Result<void> buildMainMenu(engine::World& world, const GameSceneOptions& options)
{
    // Made before any of the scene's objects and handed to finishScene after the last link is set,
    // so the check covers the finished scene.
    SceneLinks links(world, kMainMenuScene);
    const MenuState state = buildMenuState(world);
    buildCamera(world);
    buildBackdrop(world, *state.shop);
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>().setTopInset(kBannerInset);

    TopBar top = buildTopBar(world, canvas, *state.money, *state.tickets, *state.scenes);
    PlayPage play = buildPlayPage(world, canvas, *state.money, *top.hearts);
    ShopPages shopPages = buildShopPages(world, canvas, *state.shop, *state.money);
    // Has to follow buildShopPages, since the shop's money panel is read here, and relies on that
    // panel having a child at the path Card/Body.
    addBalance(world, state.shop->MoneyPanel->transform().find("Card/Body")->gameObject(), *state.money);
    buildBottomBar(world, canvas, *play.page, *shopPages.backgrounds, *shopPages.skins);

    SettingsPanel settings = buildSettingsPanel(world, canvas);
    opens(*top.settings->getComponent<engine::UiButton>(), *settings.panel);
    const MenuParts parts { *state.money, *top.hearts, *state.scenes, *play.dailyButton->getComponent<engine::UiButton>(),
        *play.raceButton->getComponent<engine::UiButton>() };
    EnableSystem& gates = buildMenuGates(world, canvas, top, play);
    // This link is set apart from the others because the race's start comes out of buildMetaMenu,
    // which runs after the gates are built.
    engine::set(gates, &EnableSystem::startRace, buildMetaMenu(world, canvas, parts).startRace);

    buildExitDialog(world, canvas);
    buildMenuAds(world, canvas, *top.hearts, *state.tickets);
    // The hearts were built with the top bar, before the pages and pop-ups, so their panels have
    // to be raised after those exist.
    raiseMenuHeartPanels(*top.hearts);
    if (options.developer)
        buildDebugPanel(world, canvas);
    wireSceneSound(world, *settings.settings);
    // Comes after the steps that build pop-ups, so that they exist when the back key is bound to
    // them.
    bindBackKeyToPopUps(world);
    return finishScene(links);
}

}
