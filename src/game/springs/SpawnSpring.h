// SpawnSpring: a spot of the play field that delivers its springs one at a time from its colour queue.
//
// Before the first frame it builds every body (up to 10) at once, shows the first and hides the rest. The
// queue is consumed from its end: springs come out in reverse order of SpringColors1..N. A shown spring is
// drawn onto the rest point (a quarter of the remaining distance per frame) and is not tappable until its end
// "B" is within `tolerance` of it. The release trigger of the spot calls ActiveNextSpring once it empties.
// A spring a continue takes off the holder row comes back to the spawner it came from (ReturnSpring) as the
// next in line, so every colour can still be made into threes.
#pragma once

#include "game/springs/ColorOption.h"

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/UiText.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class SpringColor;
class TimerSystem;
class WhatIsNextColor;

class SpawnSpring final : public engine::Component {
public:
    SpawnSpring();

    // The most springs one spawner delivers (SpringColors1 .. SpringColors10).
    static constexpr int kMostSprings = 10;

    engine::Setting<engine::Template> Spring;
    engine::Link<engine::GameObject> MySpringPointB;
    engine::Link<engine::UiText> springsText;
    engine::Link<TimerSystem> timerSystem;

    engine::Setting<engine::Template> UInextColor;

    static auto links()
    {
        using T = SpawnSpring;
        return engine::links(engine::setting("Spring", &T::Spring),
            engine::optional("MySpringPointB", &T::MySpringPointB),
            engine::setting("UInextColor", &T::UInextColor),
            engine::optional("timerSystem", &T::timerSystem),
            engine::optional("springsText", &T::springsText));
    }

    // What the level gives, before the spawner is created: HowMuchSprings and SpringColors1.. from a list in
    // designer order (first entry = SpringColors1), or the fields and the count as a designer may set them
    // apart (a count outside 1..10 delivers nothing; fields past 10 are ignored).
    void setColors(const std::vector<ColorOption>& colors);
    void setColorFields(const std::vector<ColorOption>& fields, int howMuchSprings);
    // The field SpringColors<number>, number 1..10 (10 for any other number).
    ColorOption colorField(int number) const;

    // Read-only views of the delivery: springs still to come out, the queue of their colour names (the
    // next at its end), the bodies built (SpawnedSprings[0] shown first, then from the end down), the
    // next body's position plus one (`counts`), the spring on the field, and whether it is still being
    // drawn onto the rest point (`spawned`).
    int HowMuchSprings() const { return m_howMuchSprings; }
    const std::vector<std::string>& SpringColors() const { return m_springColors; }
    const std::vector<engine::Ref<engine::GameObject>>& SpawnedSprings() const { return m_spawnedSprings; }
    int counts() const { return m_counts; }
    engine::GameObject* spring() const { return m_spring.get(); }
    bool spawned() const { return m_spawned; }
    engine::GameObject* SpringPointB() const { return m_springPointB.get(); }
    // The next-colour marker over the spawner, while it shows.
    engine::GameObject* uiNextColor() const { return m_uiNextColor.get(); }
    WhatIsNextColor* whatisNextColor() const;
    bool startDisplayColor() const { return m_startDisplayColor; }

    void SpawnSpringObj();
    void ActiveNextSpring();
    void ActiveMovenment();
    // Drops a colour (trimmed, any case) from the queue; the waiting bodies at the end are never shown.
    void RemoveColors(std::string_view color);
    // Whether `springRoot` is one of the springs this spawner built.
    bool delivered(const engine::GameObject& springRoot) const;
    // Queues a spring of `color` as the next to come out, with a fresh body; when the spot is already free
    // (its last spring gone, nothing lying on it, no refill pending) it comes out at once.
    void ReturnSpring(const std::string& color);
    void SpawnDisplayOfNextColor();

    void awake() override;
    void start() override;
    void update() override;

private:
    friend struct SpawnSpringTestAccess;

    ColorOption& field(int number);
    void buildQueue();
    void takeNextColor();
    void prepareBody(engine::GameObject& body);
    void drawOntoRestPoint();
    void setCantTouch(bool value);
    void releaseForTapping();
    void refreshIndicator();
    bool spotIsFree() const;

    std::array<ColorOption, kMostSprings> m_springColorFields {};
    int m_howMuchSprings { 0 };
    std::vector<std::string> m_springColors;
    int m_counts { 0 };
    std::vector<engine::Ref<engine::GameObject>> m_spawnedSprings;
    engine::Ref<engine::GameObject> m_spring;
    engine::Ref<SpringColor> m_springColor;
    engine::Ref<engine::GameObject> m_springPointB;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    // A quarter of the way to the rest point each frame; tappable within a unit of it.
    float m_t { 0.25f };
    float m_tolerance { 1.0f };
    bool m_spawned { false };
    engine::Ref<engine::GameObject> m_uiNextColor;
    engine::Ref<WhatIsNextColor> m_whatisNextColor;
    bool m_startDisplayColor { false };
};
