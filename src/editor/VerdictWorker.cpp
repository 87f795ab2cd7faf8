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

VerdictWorker::VerdictWorker()
    : m_thread([this] { run(); })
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
    m_thread.join();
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
    return m_working || m_judgeJob || m_measureJob;
}

void VerdictWorker::settle()
{
    std::unique_lock hold(m_lock);
    m_idle.wait(hold, [this] { return !m_working && !m_judgeJob && !m_measureJob; });
}

void VerdictWorker::run()
{
    Quiet quiet;
    engine::Log::setThreadSink(&quiet);
    std::unique_lock hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || m_judgeJob || m_measureJob; });
        if (m_stopping) {
            engine::Log::setThreadSink(nullptr);
            return;
        }
        // A verdict first: it answers the change just made; a measure can wait for it.
        std::optional<JudgeJob> judgeJob = std::exchange(m_judgeJob, std::nullopt);
        std::optional<MeasureJob> measureJob = judgeJob ? std::nullopt : std::exchange(m_measureJob, std::nullopt);
        m_working = true;
        hold.unlock();
        std::optional<JudgeDone> judged;
        std::optional<MeasureDone> measured;
        if (judgeJob) {
            Judgement judgement;
            try {
                judgement = judgeLayout(judgeJob->layout, judgeJob->keep);
            } catch (const std::exception& error) {
                judgement = failedJudgement(error.what());
            }
            judged = JudgeDone { judgeJob->version, std::move(judgement) };
        } else if (measureJob) {
            engine::Result<Measurement> measurement = engine::Error { "not measured" };
            try {
                measurement = measureLayout(measureJob->layout);
            } catch (const std::exception& error) {
                measurement = engine::Error { std::string("the measure failed: ") + error.what() };
            }
            measured = MeasureDone { measureJob->version, std::move(measurement) };
        }
        hold.lock();
        if (judged)
            m_answers.judged.push_back(std::move(*judged));
        if (measured)
            m_answers.measured.push_back(std::move(*measured));
        m_working = false;
        if (!m_judgeJob && !m_measureJob)
            m_idle.notify_all();
    }
}

}
