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

void VerdictWorker::finishJob()
{
    if (idle())
        m_idle.notify_all();
}

void VerdictWorker::runJudge()
{
    Quiet quiet;
    engine::Log::setThreadSink(&quiet);
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || m_judgeJob; });
        if (m_stopping)
            break;
        JudgeJob job = std::move(*std::exchange(m_judgeJob, std::nullopt));
        m_judging = true;
        hold.unlock();
        Judgement judgement;
        try {
            judgement = judgeLayout(job.layout, job.keep);
        } catch (const std::exception& error) {
            judgement = failedJudgement(error.what());
        }
        hold.lock();
        m_answers.judged.push_back(JudgeDone { job.version, std::move(judgement) });
        m_judging = false;
        finishJob();
    }
    engine::Log::setThreadSink(nullptr);
}

void VerdictWorker::runMeasure()
{
    Quiet quiet;
    engine::Log::setThreadSink(&quiet);
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || m_measureJob; });
        if (m_stopping)
            break;
        MeasureJob job = std::move(*std::exchange(m_measureJob, std::nullopt));
        m_measuring = true;
        hold.unlock();
        engine::Result<Measurement> measurement = engine::Error { "not measured" };
        try {
            measurement = measureLayout(job.layout, m_measureThreads);
        } catch (const std::exception& error) {
            measurement = engine::Error { std::string("the measure failed: ") + error.what() };
        }
        hold.lock();
        m_answers.measured.push_back(MeasureDone { job.version, std::move(measurement) });
        m_measuring = false;
        finishJob();
    }
    engine::Log::setThreadSink(nullptr);
}

}
