/*
 * Makes a burst of items and moves each through its flight. awake() schedules
 * SpawnCoinsForAnythingElse(), which writes the label and then calls SpawnCoins(), and that calls
 * SpawnCoin() once per item. Each item gets its landing point from scatterPoint() and its own
 * MoveCoin() routine, so the flights of one burst run side by side. Nothing is credited here: the
 * routine just ends once the flight is over.
 */
#include "game/economy/MoneySpawner.h"

#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>

MoneySpawner::MoneySpawner()
{
    expose("SpawnCoinsForAnythingElse", &MoneySpawner::SpawnCoinsForAnythingElse);
    expose("SpawnCoins", &MoneySpawner::SpawnCoins);
    expose("SpawnCoin", &MoneySpawner::SpawnCoin);
    expose("addplustext", &MoneySpawner::addplustext);
}

// A panel holding a spawner bursts shortly after it opens, once its own layout has settled.
void MoneySpawner::awake()
{
    invoke("SpawnCoinsForAnythingElse", kBurstDelay);
}

void MoneySpawner::SpawnCoinsForAnythingElse()
{
    // The label comes first because it shows numberOfCoins, which SpawnCoins() may replace.
    addplustext();
    SpawnCoins();
}

bool MoneySpawner::isCountedTemplate() const
{
    const std::string& name = coinTemplate->name;
    return name == "coin" || name == "diamond" || name == "lighting";
}

// For the counted templates the first item is always made and the count then becomes howmuchIget, so the
// burst has howmuchIget items (at least one).
void MoneySpawner::SpawnCoins()
{
    // The bound is read again on each turn: with numberOfCoins 10 and howmuchIget 3, the first
    // turn sets it to 3 and two more follow. With howmuchIget 0 the loop ends after one item.
    for (int i = 0; i < numberOfCoins; ++i) {
        SpawnCoin();
        if (isCountedTemplate()) {
            numberOfCoins = howmuchIget;
            if (animateCoinTXT)
                animateCoinTXT->play();
        }
    }
}

glm::vec3 MoneySpawner::randomHorizontalDirection()
{
    glm::vec2 point = world().random().insideUnitCircle();
    // Normalizing a vector of almost no length would divide by nearly zero; the zero direction
    // returned instead means no shift at all.
    if (glm::length(point) < 0.00001f)
        return glm::vec3(0);
    glm::vec2 unit = glm::normalize(point);
    return { unit.x, 0, unit.y };
}

bool MoneySpawner::touchesOtherCollider(const glm::vec3& point) const
{
    engine::GameObject* centre = mainObject.get();
    for (engine::Collider* collider : world().physics().overlapSphere(point, coinSize)) {
        // The centre's own collider is left out, or points near it would count as occupied with
        // nothing else there.
        if (&collider->gameObject() != centre)
            return true;
    }
    return false;
}

glm::vec3 MoneySpawner::scatterPoint()
{
    glm::vec3 direction = randomHorizontalDirection();
    float radius = world().random().range(minDistance, maxDistance);
    glm::vec3 point = mainObject->transform().position() + direction * radius;
    // One nudge only: a crowded burst may still overlap, which is cheaper than a search and looks the same.
    if (touchesOtherCollider(point))
        point += randomHorizontalDirection() * *coinSize;
    return point;
}

void MoneySpawner::SpawnCoin()
{
    if (!coinTemplate || !mainObject)
        return;
    engine::World& w = world();
    glm::vec3 point = scatterPoint();
    engine::GameObject* holder = w.find("AllFlyingObjs");
    engine::Transform* parent = holder ? &holder->transform() : nullptr;
    engine::GameObject& item = w.instantiate(coinTemplate, mainObject->transform().position(), glm::quat(1, 0, 0, 0), parent);
    item.transform().setPosition({ 0, 0, 0 });
    item.transform().setLocalScale(glm::vec3(coinSize));
    item.transform().setRotation(glm::quat(1, 0, 0, 0));
    startRoutine(MoveCoin(engine::Ref<engine::GameObject>(item), point));
}

engine::Routine MoneySpawner::MoveCoin(engine::Ref<engine::GameObject> item, glm::vec3 targetPoint)
{
    if (!item)
        co_return;
    glm::vec3 from = item->transform().position();
    // The item can vanish between two frames, so the reference is tested again before every step.
    for (float e = 0; e < kScatterSeconds && item;) {
        e += time().deltaTime();
        // The clamp keeps a long last frame from overshooting: at 0.04 s per frame the third step
        // reaches 0.12 s and still lands on targetPoint.
        item->transform().setPosition(glm::mix(from, targetPoint, std::clamp(e / kScatterSeconds, 0.0f, 1.0f)));
        co_await engine::WaitFrame {};
    }
    if (!item)
        co_return;
    glm::vec3 base = item->transform().position();
    for (float e = 0; e < kBounceSeconds && item;) {
        e = std::min(e + time().deltaTime(), kBounceSeconds);
        // Over 0.4 s the sine stays positive, giving one hop, and the last factor fades it to zero
        // so the item ends at its base height. At 0.2 s the lift is about 0.95 * 0.5 = 0.48.
        float lift = std::sin(glm::two_pi<float>() * e) * kBounceHeight * (1 - e / kBounceSeconds);
        item->transform().setPosition({ base.x, base.y + lift, base.z });
        co_await engine::WaitFrame {};
    }
    if (!item)
        co_return;
    from = item->transform().position();
    for (float e = 0; e < kCollectSeconds && item;) {
        e += time().deltaTime();
        // The target is read each frame, so a moving counter is still hit; without one the item
        // stays put.
        glm::vec3 end = target ? target->transform().position() : from;
        item->transform().setPosition(glm::mix(from, end, std::clamp(e / kCollectSeconds, 0.0f, 1.0f)));
        co_await engine::WaitFrame {};
    }
}

void MoneySpawner::addplustext()
{
    engine::UiText* label = plusHowMuch.get();
    if (!label)
        return;
    if (engine::Transform* parent = label->transform().parent())
        parent->gameObject().setActive(true);
    label->text = "+ " + std::to_string(numberOfCoins);
    if (mainObject)
        label->transform().setPosition(mainObject->transform().position());
}
