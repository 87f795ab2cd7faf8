#include "AdsContent.h"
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
    auto& panel = addPanel(world, "NoInternet", canvas, { 0.08f, 0.08f, 0.16f, 0.9f });
    addText(world, "Title", panel, "No video", 96, { 0, 400 });
    engine::set(ads, &AdsSystem::NoInternetReason, sizedText(world, "NoInternetReason", panel, AdsSystem::reasonText("-1"), 56, { 0, 120 }, { 900, 300 }));
    engine::UiButton& close = addButton(world, "CloseNoInternet", panel, "OK", { 0, -300 }, kButtonGreen, { 420, 130 }, 52);
    engine::Ref<engine::GameObject> target(panel);
    engine::Ref<Stoptimer> timer = hold ? engine::Ref<Stoptimer>(*hold) : engine::Ref<Stoptimer> {};
    close.addListener([target, timer] {
        if (target)
            target->setActive(false);
        if (timer)
            timer->Release();
    });
    panel.setActive(false);
    engine::set(ads, &AdsSystem::NoInternet, panel);
}

AdsSystem& buildMenuAds(engine::World& world, engine::GameObject& canvas, HeartSystem& hearts, TicketSystem& tickets)
{
    auto& ads = world.createObject("AdsSystem").addComponent<AdsSystem>();
    engine::set(ads, &AdsSystem::heartSystem, hearts);
    engine::set(ads, &AdsSystem::ticketSystem, tickets);
    if (engine::GameObject* none = hearts.NoMoreHearts.get()) {
        if (BuySystem* buy = none->getComponent<BuySystem>()) {
            engine::set(ads, &AdsSystem::buySystem, *buy);
            bindReward(addButton(world, "GetFreeHeartVideo", *none, "A heart and play (video)", { 0, -300 }, kVideoButton, { 620, 140 }, 48),
                ads, "GetFreeHeart");
            bindReward(addButton(world, "GetFreeHeartInHeartPanelVideo", *none, "A heart (video)", { 0, -470 }, kVideoButton, { 620, 140 }, 48),
                ads, "GetFreeHeartInHeartPanel");
        }
    }
    if (FreeHeartTimer* wait = hearts.freeHeartTimer.get(); wait && wait->IfOff) {
        bindReward(addButton(world, "Get15MinHeartVideo", *wait->IfOff, "15 min of free hearts (video)", { 0, 0 }, kVideoButton, { 760, 130 }, 44),
            ads, "Get15MinHeart");
    }
    buildNoInternetPanel(world, canvas, ads, nullptr);
    return ads;
}

}
