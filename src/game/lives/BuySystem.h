// BuySystem: the main menu's one-heart controls: a heart for a rewarded video or for `heartCost` coins,
// optionally going straight into play.
//
// Not enough coins opens `MoneyPanel` and changes nothing else. Each frame the price labels show one heart's
// and five hearts' price. The panels and references are expected to be set in the scene.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

class HeartSystem;
class MoneySystem;
class SceneManage;

class BuySystem final : public engine::Component {
public:
    BuySystem();

    float heartCost { 0 };
    engine::Ref<engine::UiText> HeartCost_text, HeartCost_text2, HeartCost_text3;
    engine::Ref<engine::GameObject> HeartMeniu, HeartPanel, MoneyPanel;
    engine::Ref<HeartSystem> heartSystem;
    engine::Ref<MoneySystem> moneySystem;
    engine::Ref<SceneManage> sceneMange;

    void GetMoreHeart1();
    void GetMoreHeart1InHeartPanel();
    void BuyMoreHeart1();
    void BuyMoreHeart1InHeartPanel();

    void update() override;

private:
    void addHeart();
    bool pay();
};
