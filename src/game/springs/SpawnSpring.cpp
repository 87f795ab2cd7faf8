#include "game/springs/SpawnSpring.h"

#include "game/springs/CheckSpring.h"
#include "game/springs/SamePosition.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"
#include "game/level/TimerSystem.h"
#include "game/springs/WhatIsNextColor.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kMostSprings = 10;

std::string_view trimmed(std::string_view text)
{
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameColorIgnoringCase(std::string_view entry, std::string_view target)
{
    entry = trimmed(entry);
    if (entry.size() != target.size())
        return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(entry[i])) != std::tolower(static_cast<unsigned char>(target[i])))
            return false;
    }
    return true;
}

template<class T>
T* componentOnChild(engine::GameObject& root, std::string_view path)
{
    engine::Transform* child = root.transform().find(path);
    return child ? child->gameObject().getComponent<T>() : nullptr;
}

}

SpawnSpring::SpawnSpring()
{
    expose("ActiveNextSpring", &SpawnSpring::ActiveNextSpring);
    expose("ActiveMovenment", &SpawnSpring::ActiveMovenment);
    expose("SpawnSpringObj", &SpawnSpring::SpawnSpringObj);
    expose("SpawnDisplayOfNextColor", &SpawnSpring::SpawnDisplayOfNextColor);
}

ColorOption& SpawnSpring::colorField(int number)
{
    switch (number) {
    case 1: return SpringColors1;
    case 2: return SpringColors2;
    case 3: return SpringColors3;
    case 4: return SpringColors4;
    case 5: return SpringColors5;
    case 6: return SpringColors6;
    case 7: return SpringColors7;
    case 8: return SpringColors8;
    case 9: return SpringColors9;
    default: return SpringColors10;
    }
}

void SpawnSpring::setColors(const std::vector<ColorOption>& colors)
{
    HowMuchSprings = static_cast<int>(colors.size());
    for (int k = 1; k <= kMostSprings && k <= HowMuchSprings; ++k)
        colorField(k) = colors[static_cast<std::size_t>(k - 1)];
}

// ---- Colour queue ---------------------------------------------------------------------------------------

void SpawnSpring::awake()
{
    buildQueue();
}

void SpawnSpring::buildQueue()
{
    if (HowMuchSprings < 1 || HowMuchSprings > kMostSprings)
        return;
    for (int k = 1; k <= HowMuchSprings; ++k)
        SpringColors.emplace_back(colorName(colorField(k)));
}

void SpawnSpring::takeNextColor()
{
    if (springColor && HowMuchSprings > 0 && SpringColors.size() >= static_cast<std::size_t>(HowMuchSprings))
        springColor->colorName = SpringColors[static_cast<std::size_t>(HowMuchSprings - 1)];
    if (springColor)
        springColor->CheckColor();
    if (!SpringColors.empty())
        SpringColors.pop_back();
    HowMuchSprings -= 1;
}

void SpawnSpring::RemoveColors(std::string_view color)
{
    std::string target(trimmed(color));
    auto matches = [&](const std::string& entry) { return sameColorIgnoringCase(entry, target); };

    long initial = std::count_if(SpringColors.begin(), SpringColors.end(), matches);
    engine::Log::info("Initial count of '{0}': {1}", target, initial);
    bool lastWasTarget = !SpringColors.empty() && matches(SpringColors.back());
    engine::Log::info("Is the last color '{0}'? {1}", target, lastWasTarget);

    auto kept = std::remove_if(SpringColors.begin(), SpringColors.end(), matches);
    int removed = static_cast<int>(std::distance(kept, SpringColors.end()));
    SpringColors.erase(kept, SpringColors.end());

    std::string remaining;
    for (const std::string& entry : SpringColors) {
        if (!remaining.empty())
            remaining += ", ";
        remaining += entry;
    }
    engine::Log::info("Colors after removal: " + remaining);
    engine::Log::info("Number of '{0}' removed: {1}", target, removed);

    // Bodies get their colour when shown, so dropping the last k waiting bodies loses nothing.
    HowMuchSprings -= removed;
    counts -= removed;
    engine::Log::info("Updated HowMuchSprings: {0}", HowMuchSprings);
    engine::Log::info("Was the last color '{0}' before removal? {1}", target, lastWasTarget);
}

bool SpawnSpring::delivered(const engine::GameObject& springRoot) const
{
    return std::any_of(SpawnedSprings.begin(), SpawnedSprings.end(), [&](const engine::Ref<engine::GameObject>& body) {
        return body.get() == &springRoot;
    });
}

void SpawnSpring::ReturnSpring(const std::string& color)
{
    if (!Spring) {
        engine::Log::error("SpawnSpring '{0}' has no spring template; a returned {1} spring is lost.", gameObject().name(), color);
        return;
    }
    engine::GameObject& body = world().instantiate(Spring, transform().position(), transform().rotation());
    body.setActive(false);
    prepareBody(body);
    // Waiting bodies are SpawnedSprings[1 .. counts - 1] and the next shown is [counts - 1]: the returned one
    // goes right after them, so it is the next to come out.
    const auto at = static_cast<std::size_t>(std::clamp(counts, 0, static_cast<int>(SpawnedSprings.size())));
    SpawnedSprings.insert(SpawnedSprings.begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<engine::GameObject>(body));
    counts = static_cast<int>(at) + 1;
    SpringColors.push_back(color);
    HowMuchSprings += 1;
    if (spotIsFree())
        ActiveNextSpring();
}

bool SpawnSpring::spotIsFree() const
{
    if (spawned)
        return false;
    // The shown spring still lies on the spot until it has been sent to the row.
    if (engine::GameObject* shown = spring.get()) {
        SpringController* controller = shown->getComponent<SpringController>();
        if (!shown->isDestroying() && controller && !controller->mainPosition1())
            return false;
    }
    engine::Transform* point = transform().find("SpawnPoint");
    CheckSpring* release = point ? point->gameObject().getComponent<CheckSpring>() : nullptr;
    // Without a release trigger nothing else would bring the spring out.
    if (!release)
        return true;
    return !release->isnotEmpty && !release->isInvoking("Callit");
}

// ---- Bodies ---------------------------------------------------------------------------------------------

void SpawnSpring::start()
{
    t = 0.25f;
    tolerance = 1.0f;
    if (engine::GameObject* timer = world().find("Timer"))
        own(timerSystem) = timer->getComponent<TimerSystem>();
    int count = HowMuchSprings;
    if (count < 1 || count > kMostSprings)
        return;
    for (int i = 0; i < count; ++i)
        SpawnSpringObj();
}

void SpawnSpring::SpawnSpringObj()
{
    if (HowMuchSprings <= 0)
        return;
    if (!Spring) {
        engine::Log::error("SpawnSpring '{0}' has no spring template.", gameObject().name());
        return;
    }
    counts += 1;
    engine::GameObject& body = world().instantiate(Spring, transform().position(), transform().rotation());
    if (auto* color = componentOnChild<SpringColor>(body, "B"))
        color->CheckColor();
    SpawnedSprings.emplace_back(body);
    if (counts > 1) {
        // A waiting body must not take over the shown spring's links: the draw, the release for tapping
        // and the end collider switched on 0.5 s later all belong to the spring on the field.
        body.setActive(false);
    } else {
        spring = body;
        springColor = componentOnChild<SpringColor>(body, "B");
        boxCollider = componentOnChild<engine::BoxCollider>(body, "B");
        invoke("ActiveMovenment", 0.5f);
        takeNextColor();
        body.transform().setPosition(transform().position());
        engine::Transform* b = body.transform().find("B");
        SpringPointB = b ? &b->gameObject() : nullptr;
        spawned = true;
    }
    prepareBody(body);
}

void SpawnSpring::prepareBody(engine::GameObject& body)
{
    SpringMesh* mesh = componentOnChild<SpringMesh>(body, "A/Spring");
    if (!mesh)
        return;
    mesh->SetUp();
    for (const auto& part : mesh->springParts) {
        if (!part)
            continue;
        engine::Transform* target = part->transform().child(0);
        if (TapThis* tap = target ? target->gameObject().getComponent<TapThis>() : nullptr)
            tap->SetUp();
    }
}

void SpawnSpring::ActiveNextSpring()
{
    // Position 0 is the spring shown at the start; only the waiting bodies above it can come out.
    if (counts < 2 || counts > static_cast<int>(SpawnedSprings.size())) {
        engine::Log::warning("SpawnSpring '{0}' has no waiting spring to show.", gameObject().name());
        return;
    }
    counts -= 1;
    engine::GameObject* body = SpawnedSprings[static_cast<std::size_t>(counts)].get();
    if (!body)
        return;
    springColor = componentOnChild<SpringColor>(*body, "B");
    if (springColor)
        springColor->CheckColor();
    engine::Transform* b = body->transform().find("B");
    SpringPointB = b ? &b->gameObject() : nullptr;
    spring = body;
    body->setActive(true);
    boxCollider = componentOnChild<engine::BoxCollider>(*body, "B");
    invoke("ActiveMovenment", 0.5f);
    takeNextColor();
    spawned = true;
}

void SpawnSpring::ActiveMovenment()
{
    if (boxCollider)
        boxCollider->setEnabled(true);
}

// ---- Each frame -----------------------------------------------------------------------------------------

void SpawnSpring::update()
{
    if (springsText)
        springsText->text = std::to_string(HowMuchSprings);
    refreshIndicator();
    if (spawned)
        drawOntoRestPoint();
}

void SpawnSpring::drawOntoRestPoint()
{
    if (!SpringPointB)
        return;
    engine::Transform& end = SpringPointB->transform();
    // Without a rest point the spring is already where it rests.
    glm::vec3 rest = MySpringPointB ? MySpringPointB->transform().position() : end.position();
    if (glm::length(end.position() - rest) < tolerance) {
        releaseForTapping();
        return;
    }
    end.setPosition(end.position() + (rest - end.position()) * std::clamp(t, 0.0f, 1.0f));
    setCantTouch(true);
}

template<class Fn>
static void forEachTapTarget(engine::GameObject* body, Fn&& fn)
{
    if (!body)
        return;
    SpringMesh* mesh = componentOnChild<SpringMesh>(*body, "A/Spring");
    if (!mesh)
        return;
    for (const auto& part : mesh->springParts) {
        if (!part)
            continue;
        engine::Transform* target = part->transform().find("spring");
        fn(target ? target->gameObject().getComponent<TapThis>() : nullptr);
    }
}

void SpawnSpring::releaseForTapping()
{
    forEachTapTarget(spring.get(), [this](TapThis* tap) {
        spawned = false;
        if (tap)
            tap->canttouch = false;
    });
}

void SpawnSpring::setCantTouch(bool value)
{
    forEachTapTarget(spring.get(), [value](TapThis* tap) {
        if (tap)
            tap->canttouch = value;
    });
}

// ---- Next-colour indicator ------------------------------------------------------------------------------

void SpawnSpring::SpawnDisplayOfNextColor()
{
    if (!UInextColor) {
        engine::Log::warning("SpawnSpring '{0}' has no next-colour marker template.", gameObject().name());
        return;
    }
    engine::GameObject* holder = world().find("FindOutColors");
    engine::GameObject& marker = world().instantiate(UInextColor, holder ? &holder->transform() : nullptr);
    marker.transform().setPosition(transform().position());
    uiNextColor = marker;
    whatisNextColor = marker.getComponent<WhatIsNextColor>();
    if (auto* follower = marker.getComponent<SamePosition>()) {
        engine::Transform* start = transform().find("Start");
        follower->follow(start ? &start->gameObject() : nullptr);
    }
    startDisplayColor = true;
}

void SpawnSpring::refreshIndicator()
{
    if (!startDisplayColor || !uiNextColor)
        return;
    if (HowMuchSprings <= 0) {
        world().destroy(*uiNextColor);
        startDisplayColor = false;
        return;
    }
    if (whatisNextColor && SpringColors.size() >= static_cast<std::size_t>(HowMuchSprings))
        whatisNextColor->ChangeColor(SpringColors[static_cast<std::size_t>(HowMuchSprings - 1)]);
}
