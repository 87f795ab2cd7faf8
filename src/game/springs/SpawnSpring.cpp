/*
 * Builds a spawner's colour queue and spring bodies, then hands the springs out one at a time.
 * awake fills the queue, start builds the bodies and shows the first, and ActiveNextSpring shows a
 * later one; both ways of showing point the links at the shown spring and then let takeNextColor
 * paint it. Once start has run with a valid count, the queue's length, `m_howMuchSprings` and
 * `m_counts` minus one all stand for the same waiting springs, so a change to one has to reach all
 * three. update draws the shown spring's end to its rest point and then releases its parts for
 * tapping.
 */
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

// The result is a view into the caller's text and must not outlive it. Text made of blanks only
// comes back empty.
std::string_view trimmed(std::string_view text)
{
    // isspace is undefined for a negative char, which a non-ASCII byte can be, hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only `entry` is trimmed here; `target` has to arrive trimmed, as RemoveColors passes it, or the
// size test fails. " red " matches "Red", while "DarkRed" does not.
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

// Null both for a missing child and for a child without the component, so callers need one check
// only.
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
    // invoke reaches this method through the same text, so the string here and the ones passed to
    // invoke must change together.
    expose("ActiveMovenment", &SpawnSpring::ActiveMovenment);
    expose("SpawnSpringObj", &SpawnSpring::SpawnSpringObj);
    expose("SpawnDisplayOfNextColor", &SpawnSpring::SpawnDisplayOfNextColor);
}

namespace {

// SpringColors<number> is entry number - 1; any number but 1..9 is the last field, SpringColors10.
std::size_t fieldIndex(int number)
{
    // Number 3 gives index 2; 0, 10 and 42 all give index 9, so the index stays inside the array.
    return static_cast<std::size_t>(number >= 1 && number < SpawnSpring::kMostSprings ? number - 1 : SpawnSpring::kMostSprings - 1);
}

}

ColorOption& SpawnSpring::field(int number)
{
    return m_springColorFields[fieldIndex(number)];
}

ColorOption SpawnSpring::colorField(int number) const
{
    return m_springColorFields[fieldIndex(number)];
}

WhatIsNextColor* SpawnSpring::whatisNextColor() const
{
    return m_whatisNextColor.get();
}

void SpawnSpring::setColors(const std::vector<ColorOption>& colors)
{
    setColorFields(colors, static_cast<int>(colors.size()));
}

void SpawnSpring::setColorFields(const std::vector<ColorOption>& fields, int howMuchSprings)
{
    // Stored as given; buildQueue and start both test the range. Fields beyond the list keep their
    // value: two entries with a count of 3 still queue whatever SpringColors3 holds.
    m_howMuchSprings = howMuchSprings;
    for (int k = 1; k <= kMostSprings && k <= static_cast<int>(fields.size()); ++k)
        field(k) = fields[static_cast<std::size_t>(k - 1)];
}

// ---- Colour queue ---------------------------------------------------------------------------------------

void SpawnSpring::awake()
{
    buildQueue();
}

void SpawnSpring::buildQueue()
{
    // The same range test as in start, so a count outside it leaves both the queue and the list of
    // bodies empty.
    if (m_howMuchSprings < 1 || m_howMuchSprings > kMostSprings)
        return;
    for (int k = 1; k <= m_howMuchSprings; ++k)
        m_springColors.emplace_back(colorName(field(k)));
}

// `m_springColor` must already point at the spring being shown, or the colour goes to the one
// before it. With three springs left, the entry at index 2 is painted and popped and the count
// drops to 2, so the next call reads index 1.
void SpawnSpring::takeNextColor()
{
    if (m_springColor && m_howMuchSprings > 0 && m_springColors.size() >= static_cast<std::size_t>(m_howMuchSprings))
        m_springColor->colorName = m_springColors[static_cast<std::size_t>(m_howMuchSprings - 1)];
    // Comes after the name is assigned, because CheckColor looks the material up by `colorName`.
    if (m_springColor)
        m_springColor->CheckColor();
    // The entry is dropped and the count lowered even when the body has no SpringColor, which
    // keeps the queue in step with the bodies.
    if (!m_springColors.empty())
        m_springColors.pop_back();
    m_howMuchSprings -= 1;
}

// With the queue Red, Blue, Red and `m_counts` at 4, removing "red" leaves Blue, one spring to
// come and `m_counts` at 2, so the next body shown is the one at index 1. The bodies at 2 and 3
// stay hidden in the list.
void SpawnSpring::RemoveColors(std::string_view color)
{
    // An own copy, since the text is logged again after the erase; a view into the queue itself
    // would dangle by then.
    std::string target(trimmed(color));
    auto matches = [&](const std::string& entry) { return sameColorIgnoringCase(entry, target); };

    long initial = std::count_if(m_springColors.begin(), m_springColors.end(), matches);
    engine::Log::info("Initial count of '{0}': {1}", target, initial);
    // Has to be read before the removal, which may take this entry away.
    bool lastWasTarget = !m_springColors.empty() && matches(m_springColors.back());
    engine::Log::info("Is the last color '{0}'? {1}", target, lastWasTarget);

    // remove_if keeps the order of the entries that stay, so the other colours still come out in
    // their old sequence.
    auto kept = std::remove_if(m_springColors.begin(), m_springColors.end(), matches);
    int removed = static_cast<int>(std::distance(kept, m_springColors.end()));
    m_springColors.erase(kept, m_springColors.end());

    std::string remaining;
    for (const std::string& entry : m_springColors) {
        if (!remaining.empty())
            remaining += ", ";
        remaining += entry;
    }
    engine::Log::info("Colors after removal: " + remaining);
    engine::Log::info("Number of '{0}' removed: {1}", target, removed);

    // Bodies get their colour when shown, so dropping the last k waiting bodies loses nothing.
    m_howMuchSprings -= removed;
    // Lowered by the same number as the queue, so that ActiveNextSpring runs out of bodies exactly
    // when the colours run out.
    m_counts -= removed;
    engine::Log::info("Updated HowMuchSprings: {0}", m_howMuchSprings);
    engine::Log::info("Was the last color '{0}' before removal? {1}", target, lastWasTarget);
}

// Compares object identity, not name or colour, and covers waiting bodies as well as shown ones.
bool SpawnSpring::delivered(const engine::GameObject& springRoot) const
{
    return std::any_of(m_spawnedSprings.begin(), m_spawnedSprings.end(), [&](const engine::Ref<engine::GameObject>& body) {
        return body.get() == &springRoot;
    });
}

// The new body and its colour both become the next in line: the body goes in at index `m_counts`,
// the colour at the end of the queue. With `m_counts` at 1 the body lands at index 1, `m_counts`
// becomes 2, and ActiveNextSpring steps back to 1 and shows it.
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
    const auto at = static_cast<std::size_t>(std::clamp(m_counts, 0, static_cast<int>(m_spawnedSprings.size())));
    // Inserting moves bodies that RemoveColors left unused further up, beyond the reach of
    // `m_counts`.
    m_spawnedSprings.insert(m_spawnedSprings.begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<engine::GameObject>(body));
    m_counts = static_cast<int>(at) + 1;
    m_springColors.push_back(color);
    m_howMuchSprings += 1;
    if (spotIsFree())
        ActiveNextSpring();
}

// Tests in turn the draw still running, a shown spring that has no place yet, and the release
// trigger being occupied or about to fire. Showing a spring in any of these cases would put two on
// one spot.
bool SpawnSpring::spotIsFree() const
{
    if (m_spawned)
        return false;
    // The shown spring still lies on the spot until it has been sent to the row.
    if (engine::GameObject* shown = m_spring.get()) {
        // A shown spring gets its main position when it claims a slot or is punched; null means it
        // is still lying here. One that is being destroyed, or has no controller, does not hold
        // the spot.
        SpringController* controller = shown->getComponent<SpringController>();
        if (!shown->isDestroying() && controller && !controller->mainPosition1())
            return false;
    }
    engine::Transform* point = transform().find("SpawnPoint");
    CheckSpring* release = point ? point->gameObject().getComponent<CheckSpring>() : nullptr;
    // Without a release trigger nothing else would bring the spring out.
    if (!release)
        return true;
    // A pending "Callit" counts as busy, or the trigger's own refill would follow on top of this
    // one.
    return !release->isnotEmpty && !release->isInvoking("Callit");
}

// ---- Bodies ---------------------------------------------------------------------------------------------

void SpawnSpring::start()
{
    if (engine::GameObject* timer = world().find("Timer"))
        own(timerSystem) = timer->getComponent<TimerSystem>();
    // A copy is needed, because the first SpawnSpringObj lowers `m_howMuchSprings` through
    // takeNextColor. Reading the live value with three springs would stop the loop after two
    // bodies.
    int count = m_howMuchSprings;
    if (count < 1 || count > kMostSprings)
        return;
    for (int i = 0; i < count; ++i)
        SpawnSpringObj();
}

// Adds one body per call; the call that brings `m_counts` to 1 also shows it and takes its colour,
// the later ones only add hidden bodies.
void SpawnSpring::SpawnSpringObj()
{
    if (m_howMuchSprings <= 0)
        return;
    if (!Spring) {
        engine::Log::error("SpawnSpring '{0}' has no spring template.", gameObject().name());
        return;
    }
    m_counts += 1;
    engine::GameObject& body = world().instantiate(Spring, transform().position(), transform().rotation());
    // No queue colour is assigned yet, so this paints only if the template already carries a known
    // name.
    if (auto* color = componentOnChild<SpringColor>(body, "B"))
        color->CheckColor();
    m_spawnedSprings.emplace_back(body);
    if (m_counts > 1) {
        // A waiting body must not take over the shown spring's links: the draw, the release for tapping
        // and the end collider switched on 0.5 s later all belong to the spring on the field.
        body.setActive(false);
    } else {
        // These links must be set before takeNextColor, which paints through `m_springColor`.
        m_spring = body;
        m_springColor = componentOnChild<SpringColor>(body, "B");
        m_boxCollider = componentOnChild<engine::BoxCollider>(body, "B");
        invoke("ActiveMovenment", 0.5f);
        takeNextColor();
        body.transform().setPosition(transform().position());
        engine::Transform* b = body.transform().find("B");
        m_springPointB = b ? &b->gameObject() : nullptr;
        m_spawned = true;
    }
    prepareBody(body);
}

// Sets up the mesh first, then the tap target on the first child of each part. Runs for hidden
// bodies too, so that ActiveNextSpring only has to switch them on.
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
    if (m_counts < 2 || m_counts > static_cast<int>(m_spawnedSprings.size())) {
        engine::Log::warning("SpawnSpring '{0}' has no waiting spring to show.", gameObject().name());
        return;
    }
    // Lowered first and then used as the index: with three bodies, `m_counts` goes from 3 to 2 and
    // the body at index 2 is shown, then the one at 1.
    m_counts -= 1;
    engine::GameObject* body = m_spawnedSprings[static_cast<std::size_t>(m_counts)].get();
    if (!body)
        return;
    m_springColor = componentOnChild<SpringColor>(*body, "B");
    if (m_springColor)
        m_springColor->CheckColor();
    engine::Transform* b = body->transform().find("B");
    m_springPointB = b ? &b->gameObject() : nullptr;
    m_spring = body;
    body->setActive(true);
    m_boxCollider = componentOnChild<engine::BoxCollider>(*body, "B");
    invoke("ActiveMovenment", 0.5f);
    // Only now do all links point at the new body; called earlier, this would repaint the previous
    // spring.
    takeNextColor();
    m_spawned = true;
}

// Acts on whichever collider is linked when the delay ends, which is that of the spring shown
// last.
void SpawnSpring::ActiveMovenment()
{
    if (m_boxCollider)
        m_boxCollider->setEnabled(true);
}

// ---- Each frame -----------------------------------------------------------------------------------------

void SpawnSpring::update()
{
    if (springsText)
        springsText->text = std::to_string(m_howMuchSprings);
    refreshIndicator();
    if (m_spawned)
        drawOntoRestPoint();
}

// Each call covers the share `m_t` of the remaining distance. From 8 units away at 0.25 the end
// goes to 6, 4.5 and so on, falls below 1 after eight moves, and the next call releases the spring
// where it stands, without snapping it to the rest point.
void SpawnSpring::drawOntoRestPoint()
{
    if (!m_springPointB)
        return;
    engine::Transform& end = m_springPointB->transform();
    // Without a rest point the spring is already where it rests.
    glm::vec3 rest = MySpringPointB ? MySpringPointB->transform().position() : end.position();
    if (glm::length(end.position() - rest) < m_tolerance) {
        releaseForTapping();
        return;
    }
    end.setPosition(end.position() + (rest - end.position()) * std::clamp(m_t, 0.0f, 1.0f));
    // Repeated each frame of the draw, so that parts which became tappable in between are locked
    // again.
    setCantTouch(true);
}

// Calls `fn` once per existing part, with null when that part has no tap target, so `fn` must
// check its argument.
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
    forEachTapTarget(m_spring.get(), [this](TapThis* tap) {
        // Cleared inside the walk: the draw ends once the body has a mesh with at least one part.
        // Until then update comes back here each frame.
        m_spawned = false;
        if (tap)
            tap->setCantTouch(false);
    });
}

void SpawnSpring::setCantTouch(bool value)
{
    forEachTapTarget(m_spring.get(), [value](TapThis* tap) {
        if (tap)
            tap->setCantTouch(value);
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
    // Without the holder object the marker is created with no parent.
    engine::GameObject& marker = world().instantiate(UInextColor, holder ? &holder->transform() : nullptr);
    marker.transform().setPosition(transform().position());
    m_uiNextColor = marker;
    m_whatisNextColor = marker.getComponent<WhatIsNextColor>();
    if (auto* follower = marker.getComponent<SamePosition>()) {
        engine::Transform* start = transform().find("Start");
        follower->follow(start ? &start->gameObject() : nullptr);
    }
    // Set last, because refreshIndicator ignores the marker until this flag is on.
    m_startDisplayColor = true;
}

// Follows the queue by itself: each frame it shows the entry takeNextColor would take next, and it
// removes the marker when no spring is left to come.
void SpawnSpring::refreshIndicator()
{
    if (!m_startDisplayColor || !m_uiNextColor)
        return;
    if (m_howMuchSprings <= 0) {
        world().destroy(*m_uiNextColor);
        m_startDisplayColor = false;
        return;
    }
    // The size test guards the index for the time when count and queue differ, as with a count
    // above the maximum, for which no queue is built.
    if (m_whatisNextColor && m_springColors.size() >= static_cast<std::size_t>(m_howMuchSprings))
        m_whatisNextColor->ChangeColor(m_springColors[static_cast<std::size_t>(m_howMuchSprings - 1)]);
}
