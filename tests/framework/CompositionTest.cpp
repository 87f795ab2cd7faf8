// The container's scopes, ids, optional points, start-up check, and the order of initialise and dispose.
#include "framework/commands/SequenceCommand.h"
#include "framework/composition/Container.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/storage/IStorage.h"
#include "framework/utils/NetworkExtension.h"

#include "rx/MainLoop.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace framework;

// Named, so that the container's messages name these types plainly.
namespace composition_fixture {

// Exercises the container end to end with small fixture types that record their construction,
// initialisation and disposal as lines in the shared list below. Each test binds types, calls
// start(), which checks the required bindings and makes the non-lazy objects, and then resolves
// and compares pointers or the recorded lines. The list and Counter::made are global, so the
// fixture resets both before each test. The last two tests run CoreInstaller with and without the
// services it needs from outside.
std::vector<std::string> g_events;

struct IClock {
    virtual ~IClock() = default;
    virtual int now() const = 0;
};
struct IReset {
    virtual ~IReset() = default;
    virtual void reset() = 0;
};

// Interfaces lists IClock and IReset but not IInitializable or IDisposable. The container still
// calls initialize() and dispose() on it, yet a request for IDisposable finds nothing.
struct Clock : IClock, IReset, IInitializable, IDisposable {
    using Interfaces = framework::Interfaces<IClock, IReset>;
    Clock() { g_events.push_back("make Clock"); }
    int now() const override { return ticks; }
    void reset() override { ticks = 0; }
    void initialize() override { g_events.push_back("init Clock"); }
    void dispose() override { g_events.push_back("dispose Clock"); }
    int ticks { 42 };
};

struct Service : IInitializable, IDisposable {
    using Inject = framework::Inject<IClock, Optional<IReset>, OptionalWithId<int, "Volume">, WithId<std::string, "Name">>;
    // Parameters follow the order of the Inject list. The two optional points may arrive null, so
    // volume falls back to -1; name is dereferenced unchecked because its point is required and
    // start() fails without it.
    Service(std::shared_ptr<IClock> c, std::shared_ptr<IReset> r, std::shared_ptr<int> v, std::shared_ptr<std::string> n)
        : clock(std::move(c))
        , reset(std::move(r))
        , volume(v ? *v : -1)
        , name(*n)
    {
        g_events.push_back("make Service");
    }
    void initialize() override { g_events.push_back("init Service"); }
    void dispose() override { g_events.push_back("dispose Service"); }
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IReset> reset;
    int volume;
    std::string name;
};

struct Counter {
    Counter() { ++made; }
    // Counts constructions for the whole process, so a test that compares it relies on SetUp()
    // setting it to zero.
    static inline int made = 0;
};

struct NeedsMissing {
    using Inject = framework::Inject<IClock>;
    explicit NeedsMissing(std::shared_ptr<IClock>) { }
};

struct CompositionTest : ::testing::Test {
    void SetUp() override
    {
        g_events.clear();
        Counter::made = 0;
    }
    Container container;
};

}

using namespace composition_fixture;

TEST_F(CompositionTest, SingleIsSharedCachedIsPerBindingTransientIsNewEachTime)
{
    container.bind<Counter>().to<Counter>().asTransient();
    container.bind<IClock>().to<Clock>().asSingle();
    container.bind<IReset>().to<Clock>().asSingle(); // the same concrete type: the same object
    container.bind<Clock>().withId("own").to<Clock>().asCached(); // its own object
    ASSERT_TRUE(container.start().ok());
    EXPECT_EQ(container.resolve<IClock>(), container.resolve<IClock>());
    // IClock and IReset are separate base parts of Clock with different addresses, so both
    // pointers are cast back to Clock* before they are compared.
    EXPECT_EQ(dynamic_cast<Clock*>(container.resolve<IClock>().get()), dynamic_cast<Clock*>(container.resolve<IReset>().get()));
    auto own = container.resolve<Clock>("own");
    EXPECT_NE(own.get(), dynamic_cast<Clock*>(container.resolve<IClock>().get()));
    EXPECT_EQ(own, container.resolve<Clock>("own"));
    EXPECT_NE(container.resolve<Counter>(), container.resolve<Counter>());
    EXPECT_EQ(Counter::made, 2);
}

TEST_F(CompositionTest, InterfacesAndSelfRegistersEveryListedInterface)
{
    container.bindInterfacesAndSelfTo<Clock>().asSingle();
    ASSERT_TRUE(container.start().ok());
    auto self = container.resolve<Clock>();
    // The cast moves the pointer to the IClock part of the same object, which is the address that
    // resolving the interface must give.
    EXPECT_EQ(static_cast<IClock*>(self.get()), container.resolve<IClock>().get());
    EXPECT_EQ(static_cast<IReset*>(self.get()), container.resolve<IReset>().get());
    EXPECT_EQ(container.tryResolve<IDisposable>(), nullptr) << "only the listed interfaces are registered";
}

TEST_F(CompositionTest, IdsAndOptionalPointsReachOnlyWhatIsBoundForThem)
{
    container.bind<IClock>().to<Clock>().asSingle();
    container.bind<int>().fromInstance(std::make_shared<int>(3)); // no id: not the "Volume" point
    container.bind<std::string>().withId("Name").fromInstance(std::make_shared<std::string>("main"));
    container.bind<Service>().to<Service>().asSingle();
    ASSERT_TRUE(container.start().ok());
    auto service = container.resolve<Service>();
    // The bound Clock does implement IReset, but only the IClock binding exists, and the container
    // doesn't look inside it for other interfaces.
    EXPECT_EQ(service->reset, nullptr) << "IReset is not bound: the optional point keeps its default";
    EXPECT_EQ(service->volume, -1) << "an int without the id does not reach the \"Volume\" point";
    EXPECT_EQ(service->name, "main");
    EXPECT_EQ(container.tryResolve<std::string>(), nullptr);
}

TEST_F(CompositionTest, StartNamesEveryMissingRequiredBindingAndWhoNeedsIt)
{
    container.bind<NeedsMissing>().to<NeedsMissing>().asSingle();
    container.bind<Service>().to<Service>().asSingle();
    auto started = container.start();
    ASSERT_FALSE(started.ok());
    // One error text carries several problems, so each is searched for on its own and their order
    // is left open.
    EXPECT_NE(started.error().find("missing binding for composition_fixture::IClock, needed by composition_fixture::NeedsMissing"), std::string::npos) << started.error();
    EXPECT_NE(started.error().find("missing binding for std::string with id \"Name\", needed by composition_fixture::Service"), std::string::npos) << started.error();
    EXPECT_EQ(started.error().find("Volume"), std::string::npos) << "optional points are not required";
    EXPECT_TRUE(g_events.empty()) << "nothing is made when the check fails";
}

TEST_F(CompositionTest, NonLazyObjectsAreMadeAtStartLazyOnesOnFirstRequest)
{
    container.bind<IClock>().to<Clock>().asSingle().nonLazy();
    container.bind<Counter>().to<Counter>().asSingle();
    ASSERT_TRUE(container.start().ok());
    EXPECT_EQ(g_events, (std::vector<std::string> { "make Clock", "init Clock" }));
    EXPECT_EQ(Counter::made, 0);
    (void)container.resolve<Counter>();
    EXPECT_EQ(Counter::made, 1);
}

TEST_F(CompositionTest, InitialisesInTheOrderMadeAndDisposesInReverse)
{
    container.bind<std::string>().withId("Name").fromInstance(std::make_shared<std::string>("x"));
    container.bind<Service>().to<Service>().asSingle().nonLazy(); // bound first, but needs the clock made first
    container.bind<IClock>().to<Clock>().asSingle();
    ASSERT_TRUE(container.start().ok());
    container.dispose();
    // Service pulls in the lazy clock as a constructor argument, so Clock is made first.
    // Initialisation begins only after both are built, and disposal runs the same order backwards,
    // so Service can still use its clock while it is disposed.
    EXPECT_EQ(g_events, (std::vector<std::string> { "make Clock", "make Service", "init Clock", "init Service", "dispose Service", "dispose Clock" }));
}

TEST_F(CompositionTest, CoreInstallerGivesOneStorageAndNewCommandsPerFactoryCall)
{
    engine::World world;
    // The store and the main loop come from the world, so the test binds them itself; the next
    // test shows that start() fails without the store.
    container.bind<engine::KeyValueStore>().fromInstance(borrowed(world.store()));
    container.bind<rx::MainLoop>().fromInstance(borrowed(rx::MainLoop::of(world)));
    CoreInstaller {}.installBindings(container);
    ASSERT_TRUE(container.start().ok());
    EXPECT_EQ(container.resolve<IStorage>(), container.resolve<IStorage>());
    auto sequences = container.resolve<SequenceCommand::Factory>();
    EXPECT_NE(sequences->create(), sequences->create());
    auto macros = container.resolve<MacroCommandsFactory>();
    EXPECT_NE(dynamic_cast<SequenceCommand*>(macros->create(MacroCommandType::Sequence).get()), nullptr);
    // A number with no command kind behind it gives null, so a caller must check the result before
    // using it.
    EXPECT_EQ(macros->create(static_cast<MacroCommandType>(2)), nullptr);
    EXPECT_EQ(container.resolve<NetworkExtension>()->settings().internetCheckUrl, NetworkSettings {}.internetCheckUrl);
}

TEST_F(CompositionTest, CoreInstallerWithoutTheStoreIsRefusedAtStart)
{
    CoreInstaller {}.installBindings(container);
    auto started = container.start();
    ASSERT_FALSE(started.ok());
    // The main loop is unbound here as well, so the text is searched for the store's line and not
    // compared whole.
    EXPECT_NE(started.error().find("missing binding for engine::KeyValueStore, needed by framework::Storage"), std::string::npos) << started.error();
}
