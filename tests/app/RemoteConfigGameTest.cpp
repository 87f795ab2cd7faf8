// The game started with a remote template: the values reach the ad configuration the ad manager reads, and
// the developer overlay lists each tuned value with its source.
#include "app/Boot.h"
#include "app/Game.h"
#include "app/PlayerStore.h"

#include "support/ScratchDirectory.h"

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/IAds.h"
#include "framework/composition/ContainerContext.h"
#include "framework/firebase/FirebaseManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// The fixture starts a whole game on scratch saves with a remote template file, and the tests step
// it frame by frame through its loading. They then compare three views of the same values: the ad
// configuration, the lines of the overlay and the captured log. Building the game does not fetch
// yet, so a test can look at the values, or change the file, between start and the first step.
struct RemoteConfigGame : ::testing::Test {
    engine::CapturingLog log;
    testsupport::ScratchDirectory saves;

    std::unique_ptr<app::Game> start(const std::string& remoteTemplate)
    {
        auto file = saves / "template.json";
        // The stream is a temporary, so it is closed and its text is in the file by the end of
        // this statement, before the game is built.
        std::ofstream(file) << remoteTemplate;
        auto opened = app::openPlayerStore({ saves.path(), false });
        EXPECT_TRUE(opened) << opened.error();
        app::GameSetup setup;
        setup.store = opened->store;
        setup.gameData = COILIX_DATA_DIR;
        // The clock starts at a fixed moment, 20000 days after 1970 began, so a run does not
        // depend on the date of the machine.
        setup.baseClock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
        setup.remoteConfig = file.string();
        return std::make_unique<app::Game>(std::move(setup));
    }
    // The reference points into an object reached through the game's container, so it must not be
    // used after the game is gone.
    static framework::AbstractAdConfig& adConfig(app::Game& game)
    {
        auto* context = game.world().findObjectOfType<framework::ContainerContext>();
        return *context->container().resolve<framework::AbstractAdConfig>();
    }
    // Takes the first entry with this id. Without one it gives -1, which equals none of the
    // cooldowns expected here, so a missing entry fails the test instead of passing unseen.
    static float cooldownOf(app::Game& game, const std::string& id)
    {
        for (const auto& entry : adConfig(game).cooldownConfigs()) {
            if (entry->id() == id)
                return entry->cooldown();
        }
        return -1;
    }
    // Compares the whole text of each line and ignores its level.
    bool loadingCompleted() const
    {
        const auto& lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) { return l.text == "Loading completed"; });
    }
};

// The whole line must match, including the two blanks that indent a value and the source in
// brackets at its end.
bool listed(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}

TEST_F(RemoteConfigGame, ATemplateChangesTheInterstitialIntervalAndTheOverlaySaysItIsRemote)
{
    // One value is good and one is bad, which shows that refusing banner_position does not stop
    // the interstitial cooldown from being taken.
    auto game = start(R"({"parameters": {
        "ad_cooldown_value_inter": {"defaultValue": {"value": "30"}},
        "banner_position": {"defaultValue": {"value": "top"}}
    }})");
    EXPECT_EQ(cooldownOf(*game, "inter"), 60.0f) << "the configuration's own value before the fetch";
    // The position is read before the fetch, so the test needs no fixed value for it and still
    // notices a change.
    const framework::BannerPosition shipped = adConfig(*game).bannerPosition();
    // The overlay and the warning show the position as its number, so the expected lines are built
    // from that.
    const std::string shippedJson = std::to_string(static_cast<int>(shipped));
    engine::HeadlessRunner runner(game->world());
    runner.step(60);
    // The values are only worth checking once loading has ended, so the test stops here if it has
    // not.
    ASSERT_TRUE(loadingCompleted());

    EXPECT_EQ(cooldownOf(*game, "inter"), 30.0f);
    EXPECT_EQ(adConfig(*game).bannerPosition(), shipped) << "top is no member (names are case-sensitive)";
    std::vector<std::string> overlay = app::remoteValueLines(game->world());
    ASSERT_FALSE(overlay.empty());
    EXPECT_EQ(overlay.front(), "Remote config: ready, fetched");
    // The template holds the text "30"; the overlay shows the number read from it, with one
    // decimal.
    EXPECT_TRUE(listed(overlay, "  ad_cooldown_value_inter = 30.0 (remote)"));
    EXPECT_TRUE(listed(overlay, "  banner_position = " + shippedJson + " (default)"));
    // The template does not mention this value, so it must be listed as a default.
    EXPECT_TRUE(listed(overlay, "  ads_inter_load_timeout = 10.0 (default)"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "Remote value \"banner_position\" = \"top\" refused (not the name of a BannerPosition member (names are case-sensitive)); the field keeps "
            + shippedJson));

    // The ad manager's interstitial cooldown now runs 30 s of game time.
    auto* context = game->world().findObjectOfType<framework::ContainerContext>();
    auto ads = context->container().resolve<framework::IAds>();
    // The wait is measured from this call. At 60 frames a second, 29 * 60 frames are 29 s and must
    // not be enough, and 60 more reach 30 s and must be. With the old 60 s the last check would
    // fail.
    ads->clearCooldown(std::string("inter"));
    runner.step(29 * 60);
    EXPECT_FALSE(ads->isCooldownCompleted("inter"));
    runner.step(60);
    EXPECT_TRUE(ads->isCooldownCompleted("inter"));
    EXPECT_TRUE(game->shutdown());
}

TEST_F(RemoteConfigGame, AMissingTemplateLeavesEveryValueAtItsDefaultAndSaysWhy)
{
    auto game = start("");
    // The file goes after start has returned but before the first step, so the fetch finds nothing
    // at a path that was valid when the game was built.
    std::filesystem::remove(saves / "template.json");
    engine::HeadlessRunner runner(game->world());
    runner.step(60);
    ASSERT_TRUE(loadingCompleted()) << "a failed fetch holds nobody up";
    EXPECT_EQ(cooldownOf(*game, "inter"), 60.0f);
    std::vector<std::string> overlay = app::remoteValueLines(game->world());
    ASSERT_FALSE(overlay.empty());
    // "Ready" and "fetch failed" stand together: the defaults are in use and the game may go on.
    EXPECT_EQ(overlay.front(), "Remote config: ready, fetch failed");
    EXPECT_TRUE(listed(overlay, "  ad_cooldown_value_inter = 60.0 (default)"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Remote config fetch failed: " + (saves / "template.json").string() + ": file not found or unreadable"));
    EXPECT_TRUE(game->shutdown());
}
