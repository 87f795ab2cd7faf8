// Commands: completion rules of action, sequence and parallel commands as one table of scenarios, and the
// composite factory.
#include "framework/commands/ActionCommand.h"
#include "framework/commands/CustomMacroCommandsFactory.h"
#include "framework/commands/ParallelCommand.h"
#include "framework/commands/SequenceCommand.h"

#include "support/CaseName.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace framework;

namespace {

// A child whose completion the scenario controls: at once inside execute(), later by name, or never.
class ScriptedCommand : public AbstractCommand {
public:
    // AtOnce finishes inside execute(); Later waits until the scenario calls finish(), and a child
    // whose finish() is not called never completes.
    enum class When { AtOnce, Later };
    // The journal is held by reference and has to outlive the command.
    ScriptedCommand(std::string name, bool result, When when, std::vector<std::string>& journal)
        : m_name(std::move(name))
        , m_result(result)
        , m_when(when)
        , m_journal(journal)
    {
    }
    void execute() override
    {
        // Recorded before finishing, because finishing may start the next child of a sequence
        // inside this call; the other way round, the runs would be listed backwards.
        m_journal.push_back("run " + m_name);
        ++executions;
        if (m_when == When::AtOnce)
            finish();
    }
    void finish() { onCompleted(m_result); }
    // Composites put this text in their error, as in "Error on execute command Scripted.B."
    std::string toString() const override { return "Scripted." + m_name; }
    int executions { 0 };

private:
    std::string m_name;
    bool m_result;
    When m_when;
    std::vector<std::string>& m_journal;
};

struct Child {
    // Has to be unique within a scenario, since children are looked up by name.
    std::string name;
    bool result;
    ScriptedCommand::When when;
};

struct Scenario {
    std::string name;
    MacroCommandType type;
    std::vector<Child> children;
    // Children finished later, in this order, after execute() has returned.
    std::vector<std::string> finishLater;
    // Lists only the children that started, in starting order; one missing from it must not have
    // run.
    std::vector<std::string> expectedRuns;
    // What the composite's subscriber saw, and whether it was already complete when execute() returned.
    std::vector<bool> expectedCompletions;
    // False when the composite still waits for a child, even if it completes once finishLater has
    // been worked through.
    bool completeWhenExecuteReturns;
    // Empty means that no error at all may be logged.
    std::string expectedError;
};

using When = ScriptedCommand::When;
constexpr auto Seq = MacroCommandType::Sequence;
constexpr auto Par = MacroCommandType::Parallel;

// In the failing sequence A finishes at once and B starts, so execute() returns incomplete.
// Finishing B with false completes the sequence with a single false, and C never runs. In the
// failing parallel both children have started; B's false completes it, and A's later success adds
// no second completion.
const Scenario kScenarios[] = {
    { "empty sequence completes inside execute", Seq, {}, {}, {}, { true }, true, "" },
    { "empty parallel completes inside execute", Par, {}, {}, {}, { true }, true, "" },
    { "sequence of immediate children runs nested and completes before returning", Seq,
        { { "A", true, When::AtOnce }, { "B", true, When::AtOnce }, { "C", true, When::AtOnce } }, {},
        { "run A", "run B", "run C" }, { true }, true, "" },
    { "sequence stops at the failing child and names it", Seq,
        { { "A", true, When::AtOnce }, { "B", false, When::Later }, { "C", true, When::AtOnce } }, { "B" },
        { "run A", "run B" }, { false }, false, "Error on execute command Scripted.B. Sequence command failed." },
    { "sequence waits for a later child before starting the next", Seq,
        { { "A", true, When::Later }, { "B", true, When::AtOnce } }, { "A" },
        { "run A", "run B" }, { true }, false, "" },
    { "parallel fails at the first failure and ignores a late success", Par,
        { { "A", true, When::Later }, { "B", false, When::Later } }, { "B", "A" },
        { "run A", "run B" }, { false }, false, "Error on execute command Scripted.B. Parallel command failed." },
    { "parallel of immediate children runs each once and completes once after the last", Par,
        { { "A", true, When::AtOnce }, { "B", true, When::AtOnce }, { "C", true, When::AtOnce } }, {},
        { "run A", "run B", "run C" }, { true }, true, "" },
    { "parallel waits for every child", Par,
        { { "A", true, When::Later }, { "B", true, When::AtOnce }, { "C", true, When::Later } }, { "C", "A" },
        { "run A", "run B", "run C" }, { true }, false, "" },
};

struct CommandScenarioTest : ::testing::TestWithParam<Scenario> { };

}

TEST_P(CommandScenarioTest, CompletesAsTheRulesSay)
{
    const Scenario& scenario = GetParam();
    engine::CapturingLog log;
    // Declared before the composite and the children, which write to it by reference.
    std::vector<std::string> journal;
    std::shared_ptr<MacroCommand> composite;
    if (scenario.type == Seq)
        composite = std::make_shared<SequenceCommand>();
    else
        composite = std::make_shared<ParallelCommand>();
    // A second owner for each child: the composite may drop children as they complete, yet the
    // test still has to finish them and read their execution counts.
    std::map<std::string, std::shared_ptr<ScriptedCommand>> children;
    for (const Child& child : scenario.children) {
        auto command = std::make_shared<ScriptedCommand>(child.name, child.result, child.when, journal);
        children[child.name] = command;
        composite->add(command);
    }
    std::vector<bool> completions;
    bool flagInsideCallback = false;
    // Subscribed before execute(), as composites with immediate children complete inside that call
    // and the event would otherwise be missed.
    rx::Subscription watch = composite->subscribeCompleted([&](ICommand& command, bool result) {
        EXPECT_EQ(&command, composite.get());
        // Read inside the callback, because the flag has to be set before subscribers are told; a
        // check afterwards would not show the order.
        flagInsideCallback = composite->isCompleted();
        completions.push_back(result);
    });
    composite->execute();
    // Must come before the late children are finished, which may complete the composite.
    EXPECT_EQ(composite->isCompleted(), scenario.completeWhenExecuteReturns);
    // The order matters: in the failing parallel B goes before A, so the success arrives after the
    // result is settled.
    for (const std::string& name : scenario.finishLater)
        children.at(name)->finish();

    EXPECT_EQ(journal, scenario.expectedRuns);
    EXPECT_EQ(completions, scenario.expectedCompletions);
    EXPECT_TRUE(flagInsideCallback) << "a subscriber reads isCompleted() as true";
    // Catches a composite that starts a child again when a sibling completes.
    for (const auto& [name, child] : children)
        EXPECT_LE(child->executions, 1) << name << " ran more than once";
    if (scenario.expectedError.empty())
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    else
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, scenario.expectedError)) << scenario.expectedError;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandScenarioTest, ::testing::ValuesIn(kScenarios), testing_support::ByName {});

TEST(ActionCommandTest, CompletesWhenTheActionCallsBackAtOnceOrLater)
{
    ActionCommand::Callback saved;
    // The action only stores its callback, which leaves the command open after execute() until the
    // test calls it.
    auto later = std::make_shared<ActionCommand>([&](ActionCommand::Callback done) { saved = std::move(done); });
    std::vector<bool> results;
    rx::Subscription s = later->subscribeCompleted([&](ICommand&, bool r) { results.push_back(r); });
    later->execute();
    EXPECT_FALSE(later->isCompleted());
    saved(true);
    EXPECT_TRUE(later->isCompleted());

    // Capturing starts after the first, proper completion, so the single warning counted belongs
    // to the repeated call.
    engine::CapturingLog log;
    saved(false); // a buggy action calling back twice changes nothing
    EXPECT_EQ(results, (std::vector<bool> { true }));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST(ActionCommandTest, WithoutAnActionItNeverCompletesAndALateCallbackOutlivesIt)
{
    // A null action is accepted: execute() has nothing to call, so no completion can ever arrive.
    auto idle = std::make_shared<ActionCommand>(nullptr);
    idle->execute();
    EXPECT_FALSE(idle->isCompleted());

    ActionCommand::Callback saved;
    auto gone = std::make_shared<ActionCommand>([&](ActionCommand::Callback done) { saved = std::move(done); });
    gone->execute();
    // Drops the only reference the test holds. The stored callback must neither keep the command
    // alive nor reach into it afterwards.
    gone.reset();
    saved(true); // the command is gone; the callback does nothing
}

TEST(ActionCommandTest, ASequenceDroppingAChildWhileItCompletesIsSafe)
{
    // Each child finishes inside execute(); the sequence drops it while it is still telling subscribers.
    auto sequence = std::make_shared<SequenceCommand>();
    int ran = 0;
    // The sequence is the sole owner of these children. Each done(true) starts the next child
    // before it returns, so the fifty runs are nested, and a child must survive being dropped
    // until its own call has unwound.
    for (int i = 0; i < 50; ++i)
        sequence->add(std::make_shared<ActionCommand>([&](ActionCommand::Callback done) { ++ran; done(true); }));
    sequence->execute();
    EXPECT_EQ(ran, 50);
    EXPECT_TRUE(sequence->isCompleted());
}

TEST(CustomMacroCommandsFactoryTest, MakesANewCompositeOfTheTypeAndNothingForOtherValues)
{
    auto sequences = std::make_shared<SequenceCommand::Factory>([] { return std::make_shared<SequenceCommand>(); });
    auto parallels = std::make_shared<ParallelCommand::Factory>([] { return std::make_shared<ParallelCommand>(); });
    CustomMacroCommandsFactory factory(sequences, parallels);
    auto first = factory.create(MacroCommandType::Sequence);
    auto second = factory.create(MacroCommandType::Sequence);
    EXPECT_NE(dynamic_cast<SequenceCommand*>(first.get()), nullptr);
    // Two requests for the same type must give separate objects, because a composite holds its own
    // children and completion state.
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<ParallelCommand*>(factory.create(MacroCommandType::Parallel).get()), nullptr);
    // The value 2 is neither Sequence nor Parallel; the factory answers with null instead of
    // falling back to one of them.
    EXPECT_EQ(factory.create(static_cast<MacroCommandType>(2)), nullptr);
}

TEST(ParallelCommandTest, AnOwnerDroppingItOnAnEarlyFailureLeavesTheOtherChildrenRunning)
{
    auto parallel = std::make_shared<ParallelCommand>();
    int ran = 0;
    // Fails inside execute(), so the subscriber below runs while the parallel command is still
    // starting its children.
    parallel->add(std::make_shared<ActionCommand>([&](ActionCommand::Callback done) { ++ran; done(false); }));
    parallel->add(std::make_shared<ActionCommand>([&](ActionCommand::Callback) { ++ran; }));
    engine::CapturingLog log;
    // Clears the test's own pointer, the last owner, in the middle of execute(). The command has
    // to stay alive until its loop over the children ends, or the second child would not start.
    rx::Subscription drop = parallel->subscribeCompleted([&](ICommand&, bool) { parallel.reset(); });
    std::shared_ptr<ParallelCommand> running = parallel;
    running.reset();
    parallel->execute();
    EXPECT_EQ(parallel, nullptr);
    EXPECT_EQ(ran, 2) << "the second child still starts after the first one failed";
}
