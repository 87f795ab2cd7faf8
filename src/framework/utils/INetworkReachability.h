// INetworkReachability: whether the operating system reports any network route (Wi-Fi, mobile data, a cable).
//
// A quick local answer; when it says no, callers that need the internet ask the probe (NetworkExtension),
// which fetches a page. Nothing bound means the system reports nothing and the probe decides.
#pragma once

namespace framework {

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual bool isReachable() const = 0;
};

}
