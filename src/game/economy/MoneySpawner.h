// MoneySpawner: a reward shown as a burst of items (coins, gems, ...) that scatter around a centre, bounce
// and fly into their counter, where a collector credits them one by one.
//
// A spawner bursts 0.15 s after it is created, so a panel that holds one bursts when it opens. Each item's
// flight is a routine of this spawner in three phases (scatter 0.1 s, bounce 0.4 s, collect 0.4 s, each
// stepped by the frame time); an item no collector takes stays where its flight ended. For the templates
// named "coin", "diamond" and "lighting" the burst has `howmuchIget` items instead of `numberOfCoins`.
#pragma once

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/UiText.h"

#include <glm/vec3.hpp>

class MoneySpawner final : public engine::Component {
public:
    static constexpr float kScatterSeconds = 0.1f;
    static constexpr float kBounceSeconds = 0.4f;
    static constexpr float kCollectSeconds = 0.4f;
    static constexpr float kBounceHeight = 1.0f;
    static constexpr float kBurstDelay = 0.15f;

    MoneySpawner();

    engine::Setting<engine::Template> coinTemplate;
    int numberOfCoins { 10 };
    engine::Setting<float> minDistance;
    engine::Setting<float> maxDistance;
    engine::Setting<float> coinSize;
    engine::Link<engine::GameObject> target;
    engine::Link<engine::GameObject> mainObject;
    engine::Link<engine::Animation> animateCoinTXT;
    int howmuchIget { 0 };
    engine::Link<engine::UiText> plusHowMuch;

    static auto links()
    {
        using T = MoneySpawner;
        return engine::links(engine::setting("coinTemplate", &T::coinTemplate),
            engine::setting("minDistance", &T::minDistance, 1),
            engine::setting("maxDistance", &T::maxDistance, 5),
            engine::setting("coinSize", &T::coinSize, 1),
            engine::optional("target", &T::target),
            engine::optional("mainObject", &T::mainObject),
            engine::optional("animateCoinTXT", &T::animateCoinTXT),
            engine::optional("plusHowMuch", &T::plusHowMuch));
    }

    void SpawnCoinsForAnythingElse();
    void SpawnCoins();
    void SpawnCoin();
    void addplustext();
    engine::Routine MoveCoin(engine::Ref<engine::GameObject> item, glm::vec3 targetPoint);

    void awake() override;

private:
    glm::vec3 scatterPoint();
    bool touchesOtherCollider(const glm::vec3& point) const;
    glm::vec3 randomHorizontalDirection();
    bool isCountedTemplate() const;
};
