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

    engine::Setting<float> heartCost;
    engine::Link<engine::UiText> HeartCost_text;
    engine::Link<engine::UiText> HeartCost_text2;
    engine::Link<engine::UiText> HeartCost_text3;
    engine::Link<engine::GameObject> HeartMeniu;
    engine::Link<engine::GameObject> HeartPanel;
    engine::Link<engine::GameObject> MoneyPanel;
    engine::Link<HeartSystem> heartSystem;
    engine::Link<MoneySystem> moneySystem;
    engine::Link<SceneManage> sceneMange;

    static auto links()
    {
        using T = BuySystem;
        return engine::links(engine::required("heartSystem", &T::heartSystem),
            engine::required("moneySystem", &T::moneySystem),
            engine::required("sceneMange", &T::sceneMange),
            engine::required("HeartMeniu", &T::HeartMeniu),
            engine::required("MoneyPanel", &T::MoneyPanel),
            engine::optional("HeartPanel", &T::HeartPanel),
            engine::optional("HeartCost_text", &T::HeartCost_text),
            engine::optional("HeartCost_text2", &T::HeartCost_text2),
            engine::optional("HeartCost_text3", &T::HeartCost_text3),
            engine::requiredSetting("heartCost", &T::heartCost));
    }

    void GetMoreHeart1();
    void GetMoreHeart1InHeartPanel();
    void BuyMoreHeart1();
    void BuyMoreHeart1InHeartPanel();

    void update() override;

private:
    void addHeart();
    bool pay();
};
