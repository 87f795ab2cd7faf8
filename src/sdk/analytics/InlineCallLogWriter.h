// InlineCallLogWriter: a CallLogWriter for a platform without threads: each job runs at once, on the thread
// that hands it over (the main thread, at the end of a frame). Also the writer of tests that want the
// lines on disk the moment a frame ends.
#pragma once

#include "sdk/analytics/CallLogWriter.h"

namespace sdk {

class InlineCallLogWriter final : public CallLogWriter {
public:
    void post(Job job) override { job(); }
    void drain() override { }
};

}
