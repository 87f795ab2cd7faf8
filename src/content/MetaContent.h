// MetaContent: the timed features of the scenes: in the menu the daily reward with its pop-up, the three-day
// gift, the race board with its prize and pause, the local notifications and their banner; in the gameplay
// scene the in-level offer panel and the banner.
//
// Call the builders while a scene is being built. Controls and panels are named for QA (docs/qa.md): menu
// "DailyRewardPanel", "ClaimButton", "CloseDailyReward", "DailyRewardPopUp",
// "OpenDailyReward", "ClaimPanel", "CloseClaimPanel", "ClaimAndPlay" (the first claim's way into play), "GiftPanel", "CloseGift", "RaceBoard",
// "TakePrize", "RaceInfo", "CloseRaceBoard"; gameplay "OfferInGame1", "WatchForOffer", "DeclineOffer"; both
// "NotificationBanner" (a tap closes it).
#pragma once

#include <functional>

namespace engine {
class GameObject;
class UiButton;
class World;
}

class AdsSystem;
class GenerateSpecialOffer;
class HeartSystem;
class MoneySystem;
class SceneManage;
class SuperPowers;
class TimerSystem;

namespace content {

// What the menu's timed features use of the rest of the menu. The daily-reward and race controls (shown by
// the level gates) open the panels built here; the hearts' refill countdown is what the lives messages start.
struct MenuParts {
    MoneySystem& money;
    HeartSystem& hearts;
    SceneManage& scenes;
    engine::UiButton& dailyButton;
    engine::UiButton& raceButton;
};

struct MetaMenu {
    // Starts the first race at a level, as the menu's level gates do at level 7.
    std::function<void(int level)> startRace;
};

MetaMenu buildMetaMenu(engine::World& world, engine::GameObject& canvas, MenuParts parts);
// Returns the offer panel, for the looks to link the backdrop it repaints.
GenerateSpecialOffer& buildLevelMeta(engine::World& world, engine::GameObject& canvas, TimerSystem& timer, SuperPowers& powers, AdsSystem& ads);
void buildNotificationBanner(engine::World& world, engine::GameObject& canvas);

}
