// VerdictWorker: judges and measures layouts on threads of their own, so the editor never waits for a proof.
//
// Verdicts and measures have a thread each: a measure plays the population for seconds, and a change made
// meanwhile gets its verdict at once all the same. The editor hands over each new version of its layout; a
// job not yet begun is replaced by a newer one of its kind (only the latest version is worth an answer), a job
// under way runs to its end. Answers come back
// through finished(), on the editor's thread, tagged with the version they answer. Each job builds its own
// World (LevelJudge), and the thread keeps its own log sink, so the game's World and log never see it.
//
// settle() waits until no job is waiting or under way: headless runs call it before each frame's look at the
// answers, so a play script sees every verdict in the frame after the change, the same on every machine.
// Destruction waits for a job under way (a search stops within its state budget) and drops the waiting ones.
#pragma once

#include "LevelJudge.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace editor {

struct JudgeDone {
    std::uint64_t version { 0 };
    Judgement judgement;
};

struct MeasureDone {
    std::uint64_t version { 0 };
    engine::Result<Measurement> measurement;
};

struct WorkerAnswers {
    std::vector<JudgeDone> judged;
    std::vector<MeasureDone> measured;
};

class VerdictWorker {
public:
    // `measureThreads`: the Worlds a measure plays at once.
    explicit VerdictWorker(int measureThreads = 1);
    ~VerdictWorker();
    VerdictWorker(const VerdictWorker&) = delete;
    VerdictWorker& operator=(const VerdictWorker&) = delete;

    void judge(std::uint64_t version, content::LevelLayout layout, levels::LevelExtras keep = {});
    void measure(std::uint64_t version, content::LevelLayout layout);
    // The answers that arrived since the last call.
    WorkerAnswers finished();
    // A job waits or runs.
    bool busy() const;
    void settle();

private:
    struct JudgeJob {
        std::uint64_t version;
        content::LevelLayout layout;
        levels::LevelExtras keep;
    };
    struct MeasureJob {
        std::uint64_t version;
        content::LevelLayout layout;
    };
    template <typename Job, typename Done, typename Work>
    void serve(std::optional<Job>& waiting, bool& busy, std::vector<Done>& answers, Work work);
    void runJudge();
    void runMeasure();
    bool idle() const { return !m_judging && !m_measuring && !m_judgeJob && !m_measureJob; }

    int m_measureThreads;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<JudgeJob> m_judgeJob;
    std::optional<MeasureJob> m_measureJob;
    WorkerAnswers m_answers;
    bool m_judging { false };
    bool m_measuring { false };
    bool m_stopping { false };
    std::thread m_judgeThread;
    std::thread m_measureThread;
};

}
