// The menu's pages drawn offscreen by the real renderer at 540 x 960, half the reference canvas: what a player
// must be able to see on each, checked by regions and contrasts, never pixel by pixel. Each picture is kept in
// the build tree (screens/*.png) for a look.
#include "content/GameScenes.h"
#include "content/LevelFlowUi.h"
#include "content/LooksCatalog.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "game/menus/SettingsSystem.h"
#include "game/meta/EventRacing.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The skin preview's box and the icon offsets in the skins test are bare pixel numbers for this
// size, so they change along with it.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Channels run from 0 to 1, as at() divides the read bytes by 255.
struct Colour {
    float r, g, b;
    // The weights add up to 1, so a grey of value v has luminance v, black gives 0 and white 1;
    // the contrast limits in the tests are on this scale.
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    // Sum of the three channel differences: 0 for equal colours, 3 for black against white.
    float distance(const Colour& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// The tests share one flow: put the scene's state in the store, load a scene, step and tap, call
// render(), then measure. mean() and contrast() read the picture last rendered, while rectOf()
// asks the live world where an object stands now. Stepping or tapping between render() and a
// measurement can therefore pair a new position with an old picture.
class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        frontend::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        auto opened = frontend::Window::open(options, true);
        ASSERT_TRUE(testing_support::succeeded(opened));
        window = std::move(opened).value();
        renderer = std::make_unique<frontend::Renderer>();
        // Progress and counters go into the store before a world exists, so the first scene loaded
        // already finds them.
        store->setInt("PlayingFirstTimeLoading", 1);
        store->setInt("PlayingFirstTime", 1);
        store->setInt("FirstTimeHeartsPlaying", 1);
        store->setInt("Hearts", 4);
        store->setFloat("Money", 750);
        store->setInt("EventPopUpShowed", 1);
        store->setInt("ModeSelective", 1);
        store->setInt("Tutorial_mirel", 1);
        // The ready daily reward was announced on an earlier visit.
        store->setInt("DailyRewardPopUp", 1);
        // The world is given the fixture's own store, which is how a test can still write MyLevel
        // or the race's start after set-up.
        world = std::make_unique<engine::World>(engine::WorldSettings { .screenSize = { kWidth, kHeight }, .store = store });
        runner = std::make_unique<engine::HeadlessRunner>(*world);
        content::registerGameScenes(*world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    }

    // The level must be in the store before the scene loads; the three steps then let the scene's
    // objects run before anything is tapped or drawn.
    void openMenu(int level)
    {
        store->setInt("MyLevel", level);
        ASSERT_TRUE(testing_support::succeeded(world->loadScene(content::kMainMenuScene)));
        runner->step(3);
    }

    // Presses the point of the screen where the object stands rather than calling its handler, so
    // the press goes through the input path. The two steps after it let the page react before the
    // next tap or picture.
    void tap(const char* name)
    {
        engine::GameObject* object = world->find(name);
        ASSERT_NE(object, nullptr) << name;
        glm::vec2 point;
        ASSERT_TRUE(content::screenPointOf(*object, point)) << name;
        runner->tapAt(point);
        runner->step(2);
    }

    void render(const std::string& name)
    {
        // Replaces the contents of pixels, so a value wanted from an earlier picture has to be
        // measured before this runs again.
        renderer->render(*world, { kWidth, kHeight });
        frontend::Renderer::readPixels({ kWidth, kHeight }, pixels);
        std::filesystem::path dir = std::filesystem::path(COILIX_BINARY_DIR) / "screens";
        std::filesystem::create_directories(dir);
        frontend::writePng((dir / (name + ".png")).string(), kWidth, kHeight, pixels);
    }

    Colour at(int x, int yFromBottom) const
    {
        // The picture is stored top row first with four bytes a pixel, while screen rectangles
        // count y from the bottom. Point (0, 0) is thus in row 959, at byte 959 * 540 * 4 =
        // 2071440. There is no range check here: x and y must lie inside the picture, which each()
        // sees to by clamping.
        std::size_t i = (static_cast<std::size_t>(kHeight - 1 - yFromBottom) * kWidth + static_cast<std::size_t>(x)) * 4;
        return { pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f };
    }

    engine::ScreenRect rectOf(const char* path) const
    {
        engine::GameObject* object = world->find(path);
        // EXPECT and not ASSERT, since a gtest ASSERT cannot stand in a function that returns a
        // value. A missing object fails the test by its path and the default rectangle goes back
        // in place of a null access.
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponent<engine::UiRect>()->screenRect() : engine::ScreenRect {};
    }

    template<class Visit>
    void each(const engine::ScreenRect& r, Visit visit) const
    {
        // Edges are cut to whole pixels with the far edge left out, so a span from 10.0 to 12.9
        // visits 10 and 11. Parts off the picture are clamped away, and a rectangle wholly outside
        // visits nothing.
        for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(kHeight, static_cast<int>(r.max.y)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(kWidth, static_cast<int>(r.max.x)); ++x)
                visit(at(x, y));
        }
    }

    Colour mean(const engine::ScreenRect& r) const
    {
        Colour sum { 0, 0, 0 };
        int n = 0;
        each(r, [&](Colour c) {
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++n;
        });
        // With no pixel visited the zero sum, black, is returned instead of dividing by zero.
        return n ? Colour { sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n) } : sum;
    }

    // How far the brightest pixels of a text's box stand from its darkest: the text against what is under it.
    float contrast(const engine::ScreenRect& r) const
    {
        std::vector<float> l;
        each(r, [&](Colour c) { l.push_back(c.luminance()); });
        if (l.empty())
            return 0;
        std::sort(l.begin(), l.end());
        // The 97th and 3rd percentiles stand in for the extremes so that a few stray pixels do not
        // decide: of 1000 sorted values it is l[970] - l[30]. Text whose bright pixels fill less
        // than about 3% of its box does not register, so the rectangle should fit the text
        // closely.
        return l[l.size() * 97 / 100] - l[l.size() * 3 / 100];
    }

    std::shared_ptr<engine::KeyValueStore> store { std::make_shared<engine::KeyValueStore>() };
    // Members are destroyed in reverse order: the runner before the world it steps, then the
    // renderer, and the window last. Keep this order when adding members.
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Renderer> renderer;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::vector<std::uint8_t> pixels;
};

TEST_F(MenuScreens, PlayPageShowsCountersOnDarkBoxesAndThePlayControl)
{
    openMenu(31);
    render("menu");
    EXPECT_GT(contrast(rectOf("Hearts/HowMuchHeartsYouHave")), 0.5f) << "the heart count reads against its box";
    EXPECT_GT(contrast(rectOf("CoinsBox/Coins")), 0.5f);
    EXPECT_GT(contrast(rectOf("TicketsBox/Tickets")), 0.5f);
    // The mean takes in the white digits too, and the box still has to stay under the limit.
    EXPECT_LT(mean(rectOf("Hearts")).luminance(), 0.35f) << "the box under the white count is dark";
    Colour play = mean(rectOf("PlayButton"));
    // The label's pixels are part of this mean, so the lead of green over red is asked of the
    // button as a whole.
    EXPECT_GT(play.g, play.r + 0.15f) << "the play control is its green";
    EXPECT_GT(contrast(rectOf("PlayButton/Label")), 0.4f);
    for (int n = 1; n <= 10; ++n) {
        std::string node = "LevelMap/Level" + std::to_string(n) + "/Number";
        EXPECT_GT(contrast(rectOf(node.c_str())), 0.4f) << node;
    }
}

TEST_F(MenuScreens, SkinsPageShowsNineDistinctItemsAndThePreview)
{
    openMenu(12);
    tap("SkinsTab");
    render("skins");
    std::vector<Colour> items;
    for (int i = 1; i <= 9; ++i) {
        engine::ScreenRect cell = rectOf(("SkinGrid/Skin" + std::to_string(i)).c_str());
        // The picture in the cell's upper middle.
        engine::ScreenRect icon { { cell.center().x - 50, cell.center().y - 10 }, { cell.center().x + 50, cell.center().y + 35 } };
        items.push_back(mean(icon));
    }
    // Compares each pair once, 36 pairs for nine items.
    for (std::size_t a = 0; a < items.size(); ++a) {
        for (std::size_t b = a + 1; b < items.size(); ++b)
            EXPECT_GT(items[a].distance(items[b]), 0.12f) << "skins " << a + 1 << " and " << b + 1 << " look alike";
    }
    // The 3D preview of the skin on view stands inside its frame (the frame's middle is not the backdrop).
    engine::ScreenRect preview { { 170, 640 }, { 370, 790 } };
    // Red minus blue of the strongest pixel: a neutral grey or white gives 0 however bright it is,
    // so a light backdrop cannot pass for the red skin.
    float lit = 0;
    each(preview, [&](Colour c) { lit = std::max(lit, c.r - c.b); });
    EXPECT_GT(lit, 0.3f) << "the red Classic preview shows";
    EXPECT_GT(contrast(rectOf("SkinsPage/InUse/Label")), 0.4f);
}

TEST_F(MenuScreens, ShopPageShowsEighteenBackgroundsAndThePreviewOfTheOneOnView)
{
    openMenu(12);
    tap("ShopTab");
    // Puts background 6 on view, so the buy button and price checked below belong to it.
    tap("Background6");
    render("backgrounds");
    for (int i = 1; i <= 18; ++i) {
        std::string name = "BackgroundGrid/Background" + std::to_string(i) + "/NameBand/Name";
        EXPECT_GT(contrast(rectOf(name.c_str())), 0.35f) << name;
    }
    EXPECT_TRUE(world->find("BuyBackground")) << "background 6 is for sale";
    EXPECT_GT(contrast(rectOf("BuyBackground/Price")), 0.4f);
}

TEST_F(MenuScreens, SettingsPanelShowsItsSwitches)
{
    openMenu(12);
    tap("SettingsButton");
    render("settings");
    for (const char* row : { "SoundSwitch", "MusicSwitch", "SymbolsSwitch" })
        EXPECT_GT(contrast(rectOf((std::string("SettingsPanel/Card/Body/") + row + "/Label").c_str())), 0.5f) << row;
    auto* settings = world->findObjectOfType<SettingsSystem>();
    ASSERT_NE(settings, nullptr);
    // Set-up writes no music setting, so this is the state a new store gives.
    EXPECT_TRUE(settings->mutedMusic->activeInHierarchy()) << "music starts off";
    EXPECT_GT(contrast(settings->mutedMusic->getComponent<engine::UiRect>()->screenRect()), 0.3f);
}

}

namespace {

TEST_F(MenuScreens, FirstLevelTutorialShowsItsMessageAndTheHandOverTheBoard)
{
    store->setInt("MyLevel", 1);
    ASSERT_TRUE(testing_support::succeeded(world->loadScene(content::kMainGamePlayScene)));
    runner->step(30);
    render("tutorial");
    EXPECT_GT(contrast(rectOf("Tutorial1/Card/Text")), 0.5f) << "the message reads on its card";
    engine::ScreenRect finger = rectOf("TutorialHand/Finger");
    Colour skin = mean(finger);
    EXPECT_GT(skin.r, 0.7f) << "the hand is drawn";
    // The finger's middle must lie between 192 and 768 pixels from the bottom.
    EXPECT_GT(finger.center().y, kHeight * 0.2f);
    EXPECT_LT(finger.center().y, kHeight * 0.8f) << "over the board";
}

TEST_F(MenuScreens, PlayScreenControlsReadOnTheirButtons)
{
    store->setInt("MyLevel", 12);
    ASSERT_TRUE(testing_support::succeeded(world->loadScene(content::kMainGamePlayScene)));
    runner->step(30);
    render("gameplay");
    for (const char* control : { "HomeButton/Label", "RestartButton/Label", "HintBookButton/Label" })
        EXPECT_GT(contrast(rectOf(control)), 0.5f) << control;
}

}

namespace {

TEST_F(MenuScreens, DailyRewardAndRaceBoardReadOverTheirPanels)
{
    openMenu(8);
    tap("DailyRewardButton");
    runner->stepSeconds(1.1);
    render("daily_reward");
    EXPECT_GT(contrast(rectOf("DailyRewardPanel/Card/Body/DailyTimer")), 0.4f) << "the time to the next claim reads";
    EXPECT_GT(contrast(rectOf("ClaimButton/Label")), 0.4f);
    for (int day = 1; day <= 7; ++day) {
        std::string node = "Day" + std::to_string(day) + "/DayReward";
        EXPECT_GT(contrast(rectOf(node.c_str())), 0.4f) << node;
    }
    // Claimed, the button takes no press until tomorrow, and shows it: its green is mostly gone.
    auto saturation = [](Colour c) { return std::max({ c.r, c.g, c.b }) - std::min({ c.r, c.g, c.b }); };
    // Taken from the first picture, before the claim: the next render() overwrites the pixels.
    float ready = saturation(mean(rectOf("ClaimButton")));
    tap("ClaimButton");
    // The claim opens a panel of its own, which is closed so that the button can be measured
    // again.
    tap("CloseClaimPanel");
    runner->stepSeconds(1.1);
    render("daily_reward_claimed");
    float locked = saturation(mean(rectOf("ClaimButton")));
    // Largest minus smallest channel is 0 for grey, so a faded button scores low. Comparing with
    // half its own ready value avoids tying the test to one exact green.
    EXPECT_LT(locked, ready * 0.5f) << "ready " << ready << ", locked " << locked;
    tap("CloseDailyReward");

    // The race is set going by hand, in the store and on the component, before its button is
    // pressed; 8 is the level the menu was opened with.
    store->setInt("whenEventStarted", 8);
    world->find("EventRacing")->getComponent<EventRacing>()->startEvent = true;
    tap("RaceButton");
    runner->stepSeconds(1.2);
    render("race_board");
    EXPECT_GT(contrast(rectOf("EventIsLive/Clock/RaceTime")), 0.4f);
    EXPECT_GT(contrast(rectOf("CloseRaceBoard/Label")), 0.4f);
}

}
