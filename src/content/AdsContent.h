// AdsContent: the ad placements of the two scenes: the scene's AdsSystem, its "NoInternet" panel (which
// says why no video was shown) and, in the menu, the heart controls paid by a video.
//
// Menu controls: "GetFreeHeartVideo" (a heart, then play) and "GetFreeHeartInHeartPanelVideo" (a heart) on
// the out-of-hearts panel, "Get15MinHeartVideo" in the free-heart wait. "NoInternet" closes with
// "CloseNoInternet", which also lets a held level timer run again.
#pragma once

namespace engine {
class GameObject;
class World;
}

class AdsSystem;
class HeartSystem;
class Stoptimer;
class TicketSystem;

namespace content {

// The NoInternet panel of `ads`, above the scene's other panels; `hold` (may be null) is released on close.
void buildNoInternetPanel(engine::World& world, engine::GameObject& canvas, AdsSystem& ads, Stoptimer* hold);
AdsSystem& buildMenuAds(engine::World& world, engine::GameObject& canvas, HeartSystem& hearts, TicketSystem& tickets);

}
