// A web page has no desktop notification service of its own: the page shows what falls due in the game's
// banner, as a desktop without one does. connect() says so, and nothing is ever sent.
#include "sdk/DesktopNotifier.h"

namespace sdk {

engine::Result<std::unique_ptr<DesktopNotifier>> DesktopNotifier::connect(std::string, std::string)
{
    return engine::Error { "a web page has no desktop notification service" };
}

DesktopNotifier::~DesktopNotifier() = default;

engine::Result<void> DesktopNotifier::show(const std::string&, const std::string&)
{
    return engine::Error { "a web page has no desktop notification service" };
}

}
