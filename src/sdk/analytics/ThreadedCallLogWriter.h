// ThreadedCallLogWriter: a CallLogWriter that runs its jobs on one thread of its own, in order.
//
// Handing a job over takes a lock and wakes the thread; the jobs that came while it worked run as one batch.
// drain() waits until the thread is idle with nothing waiting. The destructor drains, then stops the thread,
// so nothing handed over is lost at a normal end; at a crash, what the thread had not yet written (a frame's
// calls or so) is.
#pragma once

#include "sdk/analytics/CallLogWriter.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

class ThreadedCallLogWriter final : public CallLogWriter {
public:
    ThreadedCallLogWriter();
    ~ThreadedCallLogWriter() override;
    ThreadedCallLogWriter(const ThreadedCallLogWriter&) = delete;
    ThreadedCallLogWriter& operator=(const ThreadedCallLogWriter&) = delete;

    void post(Job job) override;
    void drain() override;

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<Job> m_waiting;
    bool m_busy { false };
    bool m_stopping { false };
    std::thread m_thread;
};

}
