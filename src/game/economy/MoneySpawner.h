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

    engine::Template coinTemplate;
    int numberOfCoins { 10 };
    float minDistance { 1 };
    float maxDistance { 5 };
    float coinSize { 1 };
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> mainObject;
    engine::Ref<engine::Animation> animateCoinTXT;
    int howmuchIget { 0 };
    engine::Ref<engine::UiText> plusHowMuch;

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
