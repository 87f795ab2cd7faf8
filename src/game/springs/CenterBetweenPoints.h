// CenterBetweenPoints: fits a spring's overlap volume ("CheckingHeight") between its two ends and thickens
// the body's parts as the span grows, so a long arc still looks closed.
//
// The volume is refreshed at most every `updateInterval` seconds and only when the span changed; the part
// thickness s = max(0.1 * span + 0.8, 0.5) is written only when it changed. Menu copies (`Meniu`) keep
// their parts as they are.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class CheckHeight;
class SpringMesh;

class CenterBetweenPoints final : public engine::Component {
public:
    engine::Link<engine::GameObject> pointA;
    engine::Link<engine::GameObject> pointB;
    engine::Link<engine::GameObject> myTransform;
    engine::Link<CheckHeight> checkHeight;

    static auto links()
    {
        using T = CenterBetweenPoints;
        return engine::links(engine::optional("pointA", &T::pointA),
            engine::optional("pointB", &T::pointB),
            engine::optional("myTransform", &T::myTransform),
            engine::optional("checkHeight", &T::checkHeight));
    }

    float distance { 0 };
    float updateInterval { 0.2f };
    float timeSinceLastUpdate { 0 };
    float lastDistance { -1 };
    float lastXScale { -1 };
    bool isFirstUpdate { true };
    bool Meniu { false };

    static float partThickness(float span);

    void awake() override;
    void start() override;
    void update() override;

private:
    void fit();
    void placeVolume();
    void scaleParts(float thickness);
    SpringMesh* body() const;
};
