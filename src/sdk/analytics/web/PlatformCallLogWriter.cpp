// A browser build has no threads: the call logs are written on the main thread, at the end of each frame.
#include "sdk/analytics/CallLogWriter.h"
#include "sdk/analytics/InlineCallLogWriter.h"

namespace sdk {

std::shared_ptr<CallLogWriter> makePlatformCallLogWriter()
{
    return std::make_shared<InlineCallLogWriter>();
}

}
