/*
 * Passes jobs from callers to one worker thread through m_waiting; m_mutex guards that list and
 * both flags.
 */
#include "sdk/analytics/ThreadedCallLogWriter.h"

namespace sdk {

// The desktop has threads: its call logs are written off the main thread.
std::shared_ptr<CallLogWriter> makePlatformCallLogWriter()
{
    return std::make_shared<ThreadedCallLogWriter>();
}

// The thread may enter run() before this constructor returns, so m_thread is declared last, after
// the lock, conditions and flags that run() uses.
ThreadedCallLogWriter::ThreadedCallLogWriter()
    : m_thread([this] { run(); })
{
}

ThreadedCallLogWriter::~ThreadedCallLogWriter()
{
    drain();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ThreadedCallLogWriter::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void ThreadedCallLogWriter::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_waiting.empty() && !m_busy; });
}

void ThreadedCallLogWriter::run()
{
    std::vector<Job> batch;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            return; // stopping, with nothing left
        batch.swap(m_waiting);
        m_busy = true;
        // Jobs run with the lock released, so post() does not wait for a write; m_busy tells
        // drain() that the emptied list is not yet finished work.
        lock.unlock();
        for (Job& job : batch)
            job();
        batch.clear();
        lock.lock();
        m_busy = false;
        if (m_waiting.empty())
            m_idle.notify_all();
    }
}

}
