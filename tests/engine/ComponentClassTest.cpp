// What a component records of its class: lookups by type answer as dynamic_cast would, and the callbacks a
// class overrides (itself or through a class between it and Component) are the ones the World and the trigger
// pass call; only those left empty are skipped.
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Defines small components that override callbacks in different ways: not at all, directly,
// through a base class, privately, or beside an overload of the same name. Compile-time checks pin
// down which callbacks are recorded for each. The tests then add them to objects in a world,
// compare lookups by type with dynamic_cast, and step a runner to count the calls that really
// arrive.
class Plain final : public Component { };

class Ticking : public Component {
public:
    void update() override { ++updates; }
    void onTriggerStay(Collider&) override { ++stays; }
    int updates { 0 };
    int stays { 0 };
};

// Its handlers come from the class above it.
class InheritsTicking final : public Ticking { };

// The override is private, so code outside the class cannot name it, yet a virtual call through
// Component still reaches it.
class PrivatelyLate final : public Component {
public:
    int lates { 0 };

private:
    void lateUpdate() override { ++lates; }
};

// With two functions called update, the name alone does not say which is meant, so a check by name
// cannot settle whether the callback is overridden.
class OverloadedUpdate final : public Component {
public:
    void update() override { ++updates; }
    void update(int steps) { updates += steps; }
    int updates { 0 };
};

static_assert(callbacksOf<Plain>() == 0);
static_assert(callbacksOf<Ticking>() == (Callbacks::Update | Callbacks::TriggerStay));
static_assert(callbacksOf<InheritsTicking>() == callbacksOf<Ticking>());
// Counting a doubtful handler as present costs at most an empty call; counting it as absent would
// mean it is never called.
static_assert(callbacksOf<PrivatelyLate>() & Callbacks::LateUpdate, "a handler it cannot see counts as there");
static_assert(callbacksOf<OverloadedUpdate>() & Callbacks::Update, "an overloaded name counts as overridden");
static_assert((callbacksOf<BoxCollider>() & (Callbacks::TriggerEnter | Callbacks::TriggerStay | Callbacks::TriggerExit)) == 0);

TEST(ComponentClass, LookupsByTypeAnswerAsDynamicCast)
{
    World world;
    auto& object = world.createObject("O");
    auto& box = object.addComponent<BoxCollider>();
    // Added before the plain Ticking on purpose: the lookups below depend on this order.
    auto& inherits = object.addComponent<InheritsTicking>();
    auto& ticking = object.addComponent<Ticking>();
    auto& plain = object.addComponent<Plain>();

    EXPECT_EQ(object.getComponent<BoxCollider>(), &box);
    EXPECT_EQ(object.getComponent<Collider>(), &box) << "a base class finds the class made from it";
    EXPECT_EQ(object.getComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(object.getComponent<Ticking>(), &inherits) << "the first in component order of that class or below it";
    EXPECT_EQ(object.getComponent<InheritsTicking>(), &inherits);
    EXPECT_EQ(object.getComponents<Ticking>(), (std::vector<Ticking*> { &inherits, &ticking }));
    EXPECT_EQ(object.getComponent<Plain>(), &plain);
    EXPECT_EQ(object.getComponent<PrivatelyLate>(), nullptr);
    // Asks for each type on every component, so wrong matches are caught as well as missed ones.
    for (const auto& c : object.components()) {
        EXPECT_EQ(componentAs<Plain>(c.get()), dynamic_cast<Plain*>(c.get()));
        EXPECT_EQ(componentAs<BoxCollider>(c.get()), dynamic_cast<BoxCollider*>(c.get()));
        EXPECT_EQ(componentAs<const InheritsTicking>(static_cast<const Component*>(c.get())), dynamic_cast<const InheritsTicking*>(c.get()));
    }
    // A null pointer gives null, as with dynamic_cast.
    EXPECT_EQ(componentAs<Plain>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentClass, InheritedAndHiddenHandlersAreCalled)
{
    World world;
    HeadlessRunner runner(world, Time::kDefaultFixedDelta);
    auto& volume = world.createObject("Volume");
    // Only this collider is a trigger. Both objects stay where they are created and overlap from
    // the first step.
    volume.addComponent<BoxCollider>().setTrigger(true);
    auto& handler = volume.addComponent<InheritsTicking>();
    auto& late = volume.addComponent<PrivatelyLate>();
    auto& overloaded = volume.addComponent<OverloadedUpdate>();
    auto& box = world.createObject("Box");
    box.addComponent<BoxCollider>();
    runner.step(3);
    EXPECT_EQ(handler.updates, 3);
    EXPECT_EQ(handler.stays, 2) << "enter on the first step, stay on the next two";
    EXPECT_EQ(late.lates, 3);
    // Nothing calls the overload that takes a number, so all three counts come from the callback
    // itself.
    EXPECT_EQ(overloaded.updates, 3);
}

}
