#include "VerdictWorker.h"

#include "engine/Log.h"

#include <exception>

namespace editor {

namespace {

// The proofs' Worlds log as a game does (a scene built, ads enabled); none of it is the editor's news, and the
// lines of a long session would pile up, so the worker's lines go nowhere.
class Quiet final : public engine::LogSink {
public:
    void write(engine::LogLevel, std::string_view) override { }
};

// A proof that throws (out of memory on a huge search) answers with what went wrong instead of ending the
// editor with the designer's work.
Judgement failedJudgement(const char* what)
{
    Judgement judgement;
    judgement.standing = Standing::BoardTrouble;
    judgement.reason = std::string("the check failed: ") + what;
    return judgement;
}

}

VerdictWorker::VerdictWorker(int measureThreads)
    : m_measureThreads(measureThreads)
    , m_judgeThread([this] { runJudge(); })
    , m_measureThread([this] { runMeasure(); })
{
}

VerdictWorker::~VerdictWorker()
{
    {
        std::lock_guard hold(m_lock);
        m_stopping = true;
        m_judgeJob.reset();
        m_measureJob.reset();
    }
    m_wake.notify_all();
    m_judgeThread.join();
    m_measureThread.join();
}

void VerdictWorker::judge(std::uint64_t version, content::LevelLayout layout, levels::LevelExtras keep)
{
    {
        std::lock_guard hold(m_lock);
        m_judgeJob = JudgeJob { version, std::move(layout), std::move(keep) };
    }
    m_wake.notify_all();
}

void VerdictWorker::measure(std::uint64_t version, content::LevelLayout layout)
{
    {
        std::lock_guard hold(m_lock);
        m_measureJob = MeasureJob { version, std::move(layout) };
    }
    m_wake.notify_all();
}

WorkerAnswers VerdictWorker::finished()
{
    std::lock_guard hold(m_lock);
    return std::exchange(m_answers, {});
}

bool VerdictWorker::busy() const
{
    std::lock_guard hold(m_lock);
    return !idle();
}

void VerdictWorker::settle()
{
    std::unique_lock hold(m_lock);
    m_idle.wait(hold, [this] { return idle(); });
}

// One kind of job, served until the worker stops: the latest job waiting is taken, done without the lock,
// and its answer kept for finished().
template <typename Job, typename Done, typename Work>
void VerdictWorker::serve(std::optional<Job>& waiting, bool& busy, std::vector<Done>& answers, Work work)
{
    Quiet quiet;
    engine::Log::setThreadSink(&quiet);
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [&] { return m_stopping || waiting; });
        if (m_stopping)
            break;
        Job job = std::move(*std::exchange(waiting, std::nullopt));
        busy = true;
        hold.unlock();
        Done done = work(job);
        hold.lock();
        answers.push_back(std::move(done));
        busy = false;
        if (idle())
            m_idle.notify_all();
    }
    engine::Log::setThreadSink(nullptr);
}

void VerdictWorker::runJudge()
{
    serve(m_judgeJob, m_judging, m_answers.judged, [](const JudgeJob& job) {
        try {
            return JudgeDone { job.version, judgeLayout(job.layout, job.keep) };
        } catch (const std::exception& error) {
            return JudgeDone { job.version, failedJudgement(error.what()) };
        }
    });
}

void VerdictWorker::runMeasure()
{
    serve(m_measureJob, m_measuring, m_answers.measured, [this](const MeasureJob& job) {
        try {
            return MeasureDone { job.version, measureLayout(job.layout, m_measureThreads) };
        } catch (const std::exception& error) {
            return MeasureDone { job.version, engine::Error { std::string("the measure failed: ") + error.what() } };
        }
    });
}

}
