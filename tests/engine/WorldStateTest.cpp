// State that belongs to a World: two Worlds in one process keep their objects, handles, single instances and
// services apart, and a Ref used where it cannot be (empty, destroyed, its World gone, another World's while
// one runs) stops the program with a sentence saying which.
#include "engine/GameObject.h"
#include "engine/World.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Marker final : Component {
    // Set differently in each World, so a lookup that returned the other World's component would
    // show.
    int value { 0 };
};

// A singleton scene component, as the game's kept-across-loads gates are: the first of its World holds the
// slot, a later one removes its own object.
struct Single final : Component {
    void awake() override
    {
        // The claim is refused while another component of this World holds the slot.
        if (!world().instances().claim(*this))
            world().destroy(gameObject());
    }
    // A refused duplicate comes through here as well, so releasing a slot it never held must leave
    // the real holder in place.
    void onDestroy() override { world().instances().release(*this); }
};

// A component of one World that looks at an object it was (wrongly) handed from another.
struct Peeker final : Component {
    Ref<GameObject> other;
    // Testing the Ref already counts as using it: with another World's object the program stops at
    // the condition, before seen can change.
    void update() override
    {
        if (other)
            ++seen;
    }
    int seen { 0 };
};

// Both Worlds use the same object name and tag, so only the World asked can decide which object a
// search returns.
TEST(TwoWorlds, FindsAndHandlesSeeOnlyTheirOwnWorld)
{
    World a;
    World b;
    auto& inA = a.createObject("Gate");
    inA.setTag("Shared");
    inA.addComponent<Marker>().value = 1;
    auto& inB = b.createObject("Gate");
    inB.setTag("Shared");
    inB.addComponent<Marker>().value = 2;

    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(inA.handle().world, a.id());
    EXPECT_EQ(inB.handle().world, b.id());
    EXPECT_EQ(a.find("Gate"), &inA);
    EXPECT_EQ(b.find("Gate"), &inB);
    EXPECT_EQ(b.findWithTag("Shared"), &inB);
    ASSERT_NE(b.findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(b.findObjectOfType<Marker>()->value, 2);
    EXPECT_EQ(a.liveHandleCount(), 2u) << "one object, one component";
    EXPECT_EQ(b.liveHandleCount(), 2u);

    // Between frames a test may look at both Worlds through Refs; each resolves in its own.
    Ref<Marker> markerA(*inA.getComponent<Marker>());
    Ref<GameObject> gateB(inB);
    a.destroy(inA);
    // Both Worlds are stepped before the handles are counted, so the check does not depend on
    // whether destroy() acts at once or within the frame.
    a.step(kFrame);
    b.step(kFrame);
    EXPECT_FALSE(markerA);
    EXPECT_EQ(gateB.get(), &inB) << "destroying in one World leaves the other's objects alone";
    EXPECT_EQ(a.liveHandleCount(), 0u);
    EXPECT_EQ(b.liveHandleCount(), 2u);
}

TEST(TwoWorlds, EachHoldsItsOwnSingleInstance)
{
    World a;
    World b;
    auto& firstA = a.createObject("Single").addComponent<Single>();
    auto& firstB = b.createObject("Single").addComponent<Single>();
    // Read without a step in between, so the claim in awake() must already have been made when
    // addComponent() returns.
    EXPECT_EQ(a.instances().held<Single>(), &firstA);
    EXPECT_EQ(b.instances().held<Single>(), &firstB) << "another World's holder must not refuse this one";

    a.createObject("Single").addComponent<Single>();
    a.step(kFrame);
    EXPECT_EQ(a.findObjectsOfType<Single>().size(), 1u) << "the duplicate in the same World removes itself";
    EXPECT_EQ(a.instances().held<Single>(), &firstA);

    // Destroying the holder is what frees the slot, through onDestroy(); without that release the
    // next Single in this World would be refused.
    b.destroy(firstB.gameObject());
    b.step(kFrame);
    EXPECT_EQ(b.instances().held<Single>(), nullptr);
    EXPECT_EQ(a.instances().held<Single>(), &firstA);
    auto& secondB = b.createObject("Single").addComponent<Single>();
    EXPECT_EQ(b.instances().held<Single>(), &secondB) << "a freed slot is taken by the next";
}

// Records, as it goes, whether the object it was given still read as alive.
struct Counters {
    int made { 0 };
    int destroyed { 0 };
    // Overwritten by each Service that is destroyed, so it describes the latest one only.
    bool objectGoneFirst { false };
};
struct Service {
    Service(Counters& counters, Ref<GameObject> object)
        : m_counters(counters)
        , m_object(object)
    {
        ++m_counters.made;
    }
    ~Service()
    {
        ++m_counters.destroyed;
        // An empty Ref also gives true here, so the flag means something only for a Service that
        // was given a live object.
        m_counters.objectGoneFirst = !m_object;
    }
    Counters& m_counters;
    Ref<GameObject> m_object;
};

TEST(TwoWorlds, ServicesAreMadeOncePerWorldAndGoAfterItsObjects)
{
    // Declared before both Worlds because their services write to it from their destructors.
    Counters counters;
    // Held by pointer so that the test chooses when this World ends, after the other one has gone.
    auto b = std::make_unique<World>();
    {
        World a;
        auto& object = a.createObject("Holder");
        Service& inA = a.instances().service<Service>(counters, Ref<GameObject>(object));
        // The second request returns the existing service and ignores its arguments, which is why
        // three calls to service() leave made at 2.
        EXPECT_EQ(&a.instances().service<Service>(counters, Ref<GameObject>(object)), &inA);
        // findService() only looks: it returns null and does not create a service.
        EXPECT_EQ(b->instances().findService<Service>(), nullptr);
        Service& inB = b->instances().service<Service>(counters, Ref<GameObject>());
        EXPECT_NE(&inA, &inB);
        EXPECT_EQ(counters.made, 2);
    }
    // The end of the block destroyed World a and its service. The flag is checked before b goes,
    // since b's service holds an empty Ref and would set it to true regardless.
    EXPECT_EQ(counters.destroyed, 1);
    EXPECT_TRUE(counters.objectGoneFirst) << "a service outlives the World's objects";
    EXPECT_NE(b->instances().findService<Service>(), nullptr);
    b.reset();
    EXPECT_EQ(counters.destroyed, 2);
}

TEST(RefReads, DestroyedObjectsAndGoneWorldsReadAsNullWithoutStopping)
{
    Ref<GameObject> fromGoneWorld;
    {
        World gone;
        fromGoneWorld = gone.createObject("Old");
    }
    World world;
    auto& object = world.createObject("Object");
    Ref<GameObject> destroyed(object);
    world.destroy(object);
    world.step(kFrame);
    // Starts as true so that the test also fails if build() never runs the callback.
    bool readsDuringAFrame = true;
    // Inside build() the World counts as running, the state in which a live object of another
    // World would stop the program. A destroyed object and a vanished World must still read as
    // null there.
    world.build([&] { readsDuringAFrame = destroyed || fromGoneWorld; });
    EXPECT_FALSE(readsDuringAFrame);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(fromGoneWorld.get(), nullptr);
}

struct StopCase {
    const char* name;
    std::function<void()> misuse;
    // A regular expression searched for in what the dying process prints. World numbers are
    // matched as [0-9]+ because they depend on how many Worlds came before.
    const char* sentence;
};

// Each misuse builds its own Worlds, as it runs in a child process and shares nothing with the
// other cases.
const StopCase kStops[] = {
    { "an empty Ref dereferenced",
        [] {
            Ref<GameObject> empty;
            (void)empty->name();
        },
        "a Ref<engine::GameObject> was dereferenced while empty" },
    { "a Ref to a destroyed object dereferenced",
        [] {
            World world;
            auto& object = world.createObject("Gone");
            Ref<Marker> marker(object.addComponent<Marker>());
            world.destroy(object);
            world.step(kFrame);
            (void)(*marker).value;
        },
        "a Ref<.*Marker> was dereferenced after its object was destroyed; a destroyed object reads as null" },
    { "a Ref into a World that is gone dereferenced",
        [] {
            // Declared outside the block so that the Ref outlives its World.
            Ref<GameObject> old;
            {
                World gone;
                old = gone.createObject("Old");
            }
            (void)old->name();
        },
        "was dereferenced after its World [0-9]+ was destroyed" },
    { "another World's object dereferenced while a World builds",
        [] {
            World a;
            World b;
            // Making the Ref between frames is allowed; it is the use inside b.build() that stops.
            Ref<GameObject> fromA(a.createObject("InA"));
            b.build([&] { (void)fromA->name(); });
        },
        "a Ref to an object of World [0-9]+ was used while World [0-9]+ runs; two Worlds never see each other's objects" },
    { "another World's object read by a component's update",
        [] {
            World a;
            World b;
            auto& peeker = b.createObject("Peeker").addComponent<Peeker>();
            // Handing over the foreign object does not stop anything yet; the step below does,
            // when update() tests the Ref.
            peeker.other = a.createObject("InA");
            b.step(kFrame);
        },
        "a Ref to an object of World [0-9]+ was used while World [0-9]+ runs" },
};

TEST(RefStopsDeathTest, MisuseStopsWithASentenceNamingIt)
{
    // In this style the child process starts the test program afresh and runs this test again up
    // to the death statement, instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.misuse(), c.sentence);
    }
}

}
