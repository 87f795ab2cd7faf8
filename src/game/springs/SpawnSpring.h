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

#include <string>
#include <string_view>
#include <vector>

class SpringColor;
class TimerSystem;
class WhatIsNextColor;

class SpawnSpring final : public engine::Component {
public:
    SpawnSpring();

    engine::Setting<engine::Template> Spring;
    int HowMuchSprings { 0 };
    ColorOption SpringColors1 { ColorOption::Green };
    ColorOption SpringColors2 { ColorOption::Green };
    ColorOption SpringColors3 { ColorOption::Green };
    ColorOption SpringColors4 { ColorOption::Green };
    ColorOption SpringColors5 { ColorOption::Green };
    ColorOption SpringColors6 { ColorOption::Green };
    ColorOption SpringColors7 { ColorOption::Green };
    ColorOption SpringColors8 { ColorOption::Green };
    ColorOption SpringColors9 { ColorOption::Green };
    ColorOption SpringColors10 { ColorOption::Green };
    std::vector<std::string> SpringColors;
    int counts { 0 };

    std::vector<engine::Ref<engine::GameObject>> SpawnedSprings;
    engine::Ref<engine::GameObject> spring;
    engine::Ref<SpringColor> springColor;
    engine::Ref<engine::GameObject> SpringPointB;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Link<engine::GameObject> MySpringPointB;
    float t { 0.1f };
    float tolerance { 0 };
    bool spawned { false };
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

    engine::Ref<engine::GameObject> uiNextColor;
    engine::Ref<WhatIsNextColor> whatisNextColor;
    bool startDisplayColor { false };

    // The field SpringColors<number>, number 1..10 (what a level loader fills in).
    ColorOption& colorField(int number);
    // Sets HowMuchSprings and SpringColors1.. from a list in designer order (first entry = SpringColors1).
    void setColors(const std::vector<ColorOption>& colors);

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
    void buildQueue();
    void takeNextColor();
    void prepareBody(engine::GameObject& body);
    void drawOntoRestPoint();
    void setCantTouch(bool value);
    void releaseForTapping();
    void refreshIndicator();
    bool spotIsFree() const;
};
