// The boot: the container context runs the installers, the boot loader runs the waiters in order, one step
// a frame, and raises loading completed; root singletons stay one per World.
#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/loading/AbstractWaiter.h"
#include "framework/loading/CoreLoadingInstaller.h"
#include "framework/loading/WaitersController.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace framework;

namespace boot_fixture {

struct Journal {
    // Shared by the fixture and every test waiter, so lines written during the boot can be read
    // from the test.
    std::vector<std::string> lines;
};

class TestWaiter : public AbstractWaiter {
public:
    // AtOnce and False complete inside execute(), with true and false. Never runs without
    // completing, so the sequence stays on it. Nothing supplies no command at all, so the waiter
    // is not part of the sequence.
    enum class Reports { AtOnce, Never, False, Nothing };
    // The command factory and main loop have to be bound, while the boot journal is looked up with
    // tryResolve() and may be absent. The container must belong to a World, since its pointer is
    // dereferenced here.
    TestWaiter(Container& c, std::int32_t order, Reports reports, std::shared_ptr<Journal> journal)
        : AbstractWaiter(c.resolve<ActionCommand::Factory>(), c.resolve<rx::MainLoop>(), c.tryResolve<BootJournal>())
        , m_order(order)
        , m_reports(reports)
        , m_journal(std::move(journal))
        , m_world(*c.world())
    {
    }
    std::int32_t order() const override { return m_order; }
    std::shared_ptr<AbstractCommand> getWaiter() override
    {
        return m_reports == Reports::Nothing ? nullptr : AbstractWaiter::getWaiter();
    }
    std::string name() const override { return "Test" + std::to_string(m_order); }

protected:
    void execute() override
    {
        // Written before reporting, so a waiter that fails or never reports still leaves its line.
        // The frame number lets tests check the one-step-a-frame pace.
        m_journal->lines.push_back("run " + std::to_string(m_order) + " in frame " + std::to_string(m_world.time().frameCount()));
        if (m_reports == Reports::AtOnce)
            complete(true);
        else if (m_reports == Reports::False)
            complete(false);
    }

private:
    std::int32_t m_order;
    Reports m_reports;
    std::shared_ptr<Journal> m_journal;
    engine::World& m_world;
};

// Registers test waiters, as the ads and analytics installers register theirs.
class WaitersInstaller : public Installer {
public:
    struct Planned {
        std::int32_t order;
        TestWaiter::Reports reports;
    };
    WaitersInstaller(std::vector<Planned> planned, std::shared_ptr<Journal> journal)
        : m_planned(std::move(planned))
        , m_journal(std::move(journal))
    {
    }
    void installBindings(Container& container) override
    {
        // Every plan becomes another binding of the same interface, and the controller collects
        // them all. The lambda runs later, when a waiter is resolved, so it copies the plan and
        // the journal. The needs list names what the TestWaiter constructor cannot do without.
        for (const Planned& plan : m_planned) {
            container.bind<IWaiter>()
                .fromMethod<TestWaiter>([plan, journal = m_journal](Container& c) { return std::make_shared<TestWaiter>(c, plan.order, plan.reports, journal); })
                .needs<ActionCommand::Factory, rx::MainLoop>()
                .asCached();
        }
    }
    std::string name() const override { return "WaitersInstaller"; }

private:
    std::vector<Planned> m_planned;
    std::shared_ptr<Journal> m_journal;
};

// Without the "AutoStartWaiters" binding, as an application that leaves it out.
class LoadingWithoutAutoStartInstaller : public PrefabInstaller<CoreLoader> {
public:
    LoadingWithoutAutoStartInstaller()
        : PrefabInstaller<CoreLoader>(CoreLoadingInstaller::defaultTemplate())
    {
    }
    void installBindings(Container& container) override
    {
        // The loader prefab is bound as usual; only the controller's binding is repeated here.
        // Being nonLazy, the controller is made with the container instead of at its first use.
        PrefabInstaller<CoreLoader>::installBindings(container);
        container.bindInterfacesAndSelfTo<WaitersController>().asSingle().nonLazy();
    }
};

struct BootTest : ::testing::Test {
    // Declared first and so destroyed last: the runner, the subscription and the context pointer
    // all refer to things living in this World.
    engine::World world;
    engine::HeadlessRunner runner { world, 0.1f };
    engine::CapturingLog log;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ContainerContext* context { nullptr };
    rx::Subscription completed;
    int completions { 0 };

    // Assembles a complete boot without stepping a frame, so each test decides how far it runs. An
    // ASSERT failing in here leaves only this function, not the test that called it.
    void boot(std::vector<WaitersInstaller::Planned> waiters, bool autoStartBound = true)
    {
        // The component and its installers are added within one build() call, because the context
        // has already started by the time build() returns.
        world.build([&] {
            auto& object = world.createObject("SceneContext");
            context = &object.addComponent<ContainerContext>();
            context->addInstaller(std::make_unique<CoreInstaller>());
            if (autoStartBound)
                context->addInstaller(std::make_unique<CoreLoadingInstaller>(CoreLoadingInstaller::defaultTemplate()));
            else
                context->addInstaller(std::make_unique<LoadingWithoutAutoStartInstaller>());
            context->addInstaller(std::make_unique<WaitersInstaller>(std::move(waiters), journal));
        });
        ASSERT_TRUE(context->started());
        CoreLoader* loader = CoreLoader::instance(world);
        ASSERT_NE(loader, nullptr);
        // Subscribed before the first frame, since a boot without waiters completes in that very
        // frame.
        completed = loader->subscribeLoadingCompleted([this] { ++completions; });
    }
    // The lines of the boot, in order, without the container's own.
    std::vector<std::string> bootLines() const
    {
        std::vector<std::string> out;
        // Keeps only boot lines and cuts each at " after", so that they can be compared as fixed
        // text. A line without that word stays whole, because find() then returns npos.
        for (const auto& line : log.lines()) {
            if (line.text.starts_with("Waiter") || line.text.starts_with("Loading") || line.text.starts_with("Boot") || line.text.starts_with("Return"))
                out.push_back(line.text.substr(0, line.text.find(" after")));
        }
        return out;
    }
};

}

using namespace boot_fixture;
using Reports = TestWaiter::Reports;

TEST_F(BootTest, WaitersRunInAscendingOrderEachReportedOnTheNextFrame)
{
    // Bound as 2, 0, 1 to show that order() decides the sequence, not the order of the bindings.
    boot({ { 2, Reports::AtOnce }, { 0, Reports::AtOnce }, { 1, Reports::AtOnce } });
    runner.step(1); // frame 1: the loader starts and runs the first waiter
    EXPECT_EQ(completions, 0);
    // Frames 2 and 3 run the other two waiters; the remaining frames leave room for the last
    // report and the completion.
    runner.step(4);
    EXPECT_EQ(journal->lines, (std::vector<std::string> { "run 0 in frame 1", "run 1 in frame 2", "run 2 in frame 3" }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bootLines(), (std::vector<std::string> { "Boot sequence built with 3 waiters", "Waiter Test0 (order 0) started", "Waiter Test0 reported true",
                               "Waiter Test1 (order 1) started", "Waiter Test1 reported true", "Waiter Test2 (order 2) started", "Waiter Test2 reported true",
                               "Loading completed" }));
    // These counts change whenever a binding is added to or removed from either installer.
    EXPECT_TRUE(log.contains("Installer CoreInstaller: 7 bindings"));
    EXPECT_TRUE(log.contains("Installer CoreLoadingInstaller: 3 bindings"));
}

TEST_F(BootTest, AFailingWaiterEndsTheSequenceButLoadingStillCompletes)
{
    boot({ { 0, Reports::False }, { 1, Reports::AtOnce } });
    runner.step(5);
    EXPECT_EQ(journal->lines, (std::vector<std::string> { "run 0 in frame 1" }));
    // The error names the command class, not the waiter, as the sequence only sees the command the
    // waiter handed out.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Error on execute command framework::ActionCommand. Sequence command failed."));
    EXPECT_EQ(completions, 1);
}

TEST_F(BootTest, AWaiterThatNeverReportsHoldsTheBootAndAMissingCommandIsLeftOut)
{
    // Three are planned but two end up in the sequence, so the waiter with order 1 is the first to
    // run, in frame 1.
    boot({ { 0, Reports::Nothing }, { 1, Reports::Never }, { 2, Reports::AtOnce } });
    // Thirty frames of 0.1 s make three seconds, during which no time limit may skip the silent
    // waiter.
    runner.step(30);
    EXPECT_EQ(journal->lines, (std::vector<std::string> { "run 1 in frame 1" }));
    EXPECT_TRUE(log.contains("Boot sequence built with 2 waiters"));
    EXPECT_EQ(completions, 0);
}

TEST_F(BootTest, WithNoWaitersLoadingCompletesInTheLoadersFirstStep)
{
    boot({});
    // An empty sequence has no report to wait for, so one frame is enough, unlike a boot with a
    // waiter, which needs a later frame.
    runner.step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(CoreLoader::instance(world)->loadingCompleted());
}

TEST_F(BootTest, TheBootSequenceIsBuiltOnceAndReturnedAgain)
{
    boot({ { 0, Reports::AtOnce } });
    auto controller = context->container().resolve<IWaitersController>();
    EXPECT_FALSE(dynamic_cast<WaitersController&>(*controller).autoStart()) << "the loading installer binds false";
    auto first = controller->getWaitersLoader();
    // Cleared so that the line checked below can only come from the second call.
    log.clear();
    EXPECT_EQ(controller->getWaitersLoader(), first);
    EXPECT_TRUE(log.contains("Return existing waiter"));
}

TEST_F(BootTest, WithAutoStartUnboundTheSequenceIsBuiltAtInjectionAndTheLoaderGetsTheSameOne)
{
    boot({ { 0, Reports::AtOnce } }, false);
    EXPECT_TRUE(log.contains("Boot sequence built with 1 waiters")) << "built by initialize(), before any frame";
    EXPECT_FALSE(log.contains("Return existing waiter"));
    runner.step(3);
    // The loader's request in its first frame is the one that finds the sequence already built.
    EXPECT_EQ(log.count("Return existing waiter"), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(BootTest, ASecondCoreLoaderIsDestroyedAtOnceAndTheFirstKeepsItsSubscribers)
{
    // A waiter that never reports keeps the first boot open, so a completion or a second journal
    // line could only come from the duplicate.
    boot({ { 0, Reports::Never } });
    CoreLoader* first = CoreLoader::instance(world);
    world.scenes().registerScene("Next", [](engine::World& w) {
        auto& parent = w.createObject("Holder");
        // Added to a child object on purpose: the duplicate has to go even when it does not start
        // at the root.
        w.createObject("AnotherLoader", parent).addComponent<CoreLoader>();
    });
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("Next")));
    runner.step(2);
    EXPECT_EQ(CoreLoader::instance(world), first);
    EXPECT_EQ(world.findObjectsOfType<CoreLoader>().size(), 1u);
    EXPECT_EQ(world.find("AnotherLoader"), nullptr);
    EXPECT_EQ(journal->lines.size(), 1u) << "the duplicate never ran a boot sequence";
    EXPECT_EQ(completions, 0);
    // The surviving loader's object carries the type's name, so the search for "AnotherLoader"
    // above could not have matched it.
    EXPECT_EQ(first->gameObject().name(), "CoreLoader");
}

TEST(RootSingletonTest, MadeAsAChildItEndsAtTheRootNamedAfterItsTypeOnePerWorld)
{
    engine::World one, two;
    engine::GameObject* made[2] {};
    int i = 0;
    for (engine::World* w : { &one, &two }) {
        w->build([&] {
            auto& parent = w->createObject("Parent");
            // The pointer is kept to show that this same object is renamed and moved to the root,
            // not replaced by a new one.
            made[i] = &w->createObject("Child", parent);
            made[i]->addComponent<CoreLoader>();
        });
        ++i;
    }
    EXPECT_EQ(made[0]->name(), "CoreLoader");
    EXPECT_EQ(made[0]->transform().parent(), nullptr);
    EXPECT_EQ(&CoreLoader::instance(one)->gameObject(), made[0]);
    EXPECT_EQ(&CoreLoader::instance(two)->gameObject(), made[1]) << "each World keeps its own";
}
