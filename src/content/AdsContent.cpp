/*
 * Puts rewarded-video buttons on panels that already exist and builds the panel shown when no
 * video plays. A press stores the button's reward id in the scene's AdsSystem and then starts the
 * watch, so the buttons share one AdsSystem and differ only by id. The menu's panels are reached
 * through HeartSystem, whose references must be filled in before buildMenuAds runs.
 */
#include "AdsContent.h"
#include "PanelLayout.h"
#include "UiBuild.h"

#include "game/ads/AdsSystem.h"
#include "game/economy/TicketSystem.h"
#include "game/level/Stoptimer.h"
#include "game/lives/BuySystem.h"
#include "game/lives/FreeHeartTimer.h"
#include "game/lives/HeartSystem.h"

#include "engine/World.h"
#include "engine/ui/UiButton.h"

namespace content {

namespace {

constexpr glm::vec4 kVideoButton = palette::kButtonAccent;

// The listener keeps the bare id pointer, not a copy of the text, so id must outlive the button;
// the callers here pass string literals.
void bindReward(engine::UiButton& button, AdsSystem& ads, const char* id)
{
    engine::Ref<AdsSystem> target(ads);
    button.addListener([target, id] {
        if (AdsSystem* a = target.get()) {
            a->SetID(id);
            a->StartAdWatch();
        }
    });
}

}

void buildNoInternetPanel(engine::World& world, engine::GameObject& canvas, AdsSystem& ads, Stoptimer* hold)
{
    Panel panel = buildPanel(world, "NoInternet", canvas, "No video");
    engine::set(ads, &AdsSystem::NoInternetReason, bodyText(world, *panel.body, "NoInternetReason", AdsSystem::reasonText("-1"), 48, 3));
    engine::UiButton& close = primaryAction(world, *panel.actions, "CloseNoInternet", "OK");
    engine::Ref<engine::GameObject> target(*panel.backdrop);
    // Without a timer to hold, the Ref stays empty and closing only hides the panel.
    engine::Ref<Stoptimer> timer = hold ? engine::Ref<Stoptimer>(*hold) : engine::Ref<Stoptimer> {};
    close.addListener([target, timer] {
        if (target)
            target->setActive(false);
        if (timer)
            timer->Release();
    });
    engine::set(ads, &AdsSystem::NoInternet, *panel.backdrop);
}

AdsSystem& buildMenuAds(engine::World& world, engine::GameObject& canvas, HeartSystem& hearts, TicketSystem& tickets)
{
    auto& ads = world.createObject("AdsSystem").addComponent<AdsSystem>();
    engine::set(ads, &AdsSystem::heartSystem, hearts);
    engine::set(ads, &AdsSystem::ticketSystem, tickets);
    // If the panel, its BuySystem or the Card/Actions/Videos node is missing, both heart buttons
    // and the buySystem link are left out, and the rest is still built.
    if (engine::GameObject* none = hearts.NoMoreHearts.get()) {
        engine::Transform* videos = none->transform().find("Card/Actions/Videos");
        if (BuySystem* buy = none->getComponent<BuySystem>(); buy && videos) {
            engine::set(ads, &AdsSystem::buySystem, *buy);
            engine::UiButton& andPlay = secondaryAction(world, videos->gameObject(), "GetFreeHeartVideo", "Heart + play", kVideoButton);
            videoTag(world, andPlay);
            bindReward(andPlay, ads, "GetFreeHeart");
            engine::UiButton& one = secondaryAction(world, videos->gameObject(), "GetFreeHeartInHeartPanelVideo", "+1 \u2665", kVideoButton);
            videoTag(world, one);
            bindReward(one, ads, "GetFreeHeartInHeartPanel");
        }
    }
    if (FreeHeartTimer* wait = hearts.freeHeartTimer.get(); wait && wait->IfOff) {
        engine::UiButton& period = secondaryAction(world, *wait->IfOff, "Get15MinHeartVideo", "15 min unlimited \u2665", kVideoButton);
        videoTag(world, period);
        bindReward(period, ads, "Get15MinHeart");
    }
    // No level timer is passed from the menu, so closing has nothing to release.
    buildNoInternetPanel(world, canvas, ads, nullptr);
    return ads;
}

}
