// CallLogWriter: where the analytics stand-ins' call logs turn a frame's calls into lines and write them.
//
// The main thread only hands work over (a batch a frame per log); the writer runs it in the order given.
// On a platform with threads the writer is a thread of its own (ThreadedCallLogWriter), so building JSON
// and writing files costs the game's frame nothing; on one without (a browser build may have none) the
// same work runs on the main thread when it is handed over (InlineCallLogWriter), once a frame.
// makePlatformCallLogWriter() gives the platform's own; each platform's build provides it.
#pragma once

#include <functional>
#include <memory>

namespace sdk {

class CallLogWriter {
public:
    using Job = std::function<void()>;

    virtual ~CallLogWriter() = default;
    // Runs `job` after every job handed over before it. A job must not hand over another.
    virtual void post(Job job) = 0;
    // Returns once every job handed over so far has run.
    virtual void drain() = 0;
};

std::shared_ptr<CallLogWriter> makePlatformCallLogWriter();

}
